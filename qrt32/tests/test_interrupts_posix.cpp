// The user's interruption on POSIX systems (a Windows console's Ctrl+C comes
// from the console, which a test cannot press).
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

// The first interruption only sets the flag; the second ends the program.
TEST(Interrupts, TheFirstIsNotedTheSecondEnds) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                std::atomic<bool> stop{false};
                platform::watch_interrupts(&stop);
                std::raise(signal);
                if (!stop) std::exit(1);
                std::raise(signal);
                std::exit(2);
            },
            ::testing::KilledBySignal(signal), "");
    }
    std::atomic<bool> stop{false};
    platform::watch_interrupts(&stop);
    platform::watch_interrupts(nullptr);
    EXPECT_EXIT(std::raise(SIGINT), ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
