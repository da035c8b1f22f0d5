// The user's interruption on POSIX systems: SIGINT and SIGTERM set a flag
// once; the handler is then reset, so that a second one ends the program.
#include "platform/platform.h"

#include <csignal>

#include <signal.h>

namespace platform {

namespace {

// Lock-free atomics are safe to use in a signal handler.
std::atomic<std::atomic<bool> *> watched{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<std::atomic<bool> *>::is_always_lock_free,
              "a flag a signal handler may set");

extern "C" void note_interrupt(int) {
    if (std::atomic<bool> *flag = watched.load()) flag->store(true);
}

void set_handler(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void watch_interrupts(std::atomic<bool> *flag) {
    watched = flag;
    for (int signal : {SIGINT, SIGTERM}) {
        if (flag)
            set_handler(signal, note_interrupt, SA_RESETHAND | SA_RESTART);
        else
            set_handler(signal, SIG_DFL, 0);
    }
}

}  // namespace platform
