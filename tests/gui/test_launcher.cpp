// The launcher program: a process of its own that opens the main dialog and
// ends with the dialog's end code.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "tarvik32_resource.h"

namespace {

struct Launched {
    PROCESS_INFORMATION process{};
    bool started = false;
};

// Starts launcher.exe from the current directory (where the tests run from).
Launched launch(const std::string &arguments) {
    Launched launched;
    std::string command = "launcher.exe" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    launched.started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &launched.process) != 0;
    return launched;
}

// Closes the launcher's main dialog with the message given, then answers
// the process's exit code (-1000 when it did not end).
DWORD close_and_wait(const Launched &launched, UINT message, WPARAM wparam) {
    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, launched.process.dwProcessId);
    EXPECT_NE(main, nullptr) << "the launcher showed no main dialog";
    if (main) PostMessageA(main, message, wparam, 0);
    return gui::wait_for_exit(launched.process);
}

TEST(Launcher, EndsWithExitCodeOneWhenTheDialogIsClosed) {
    struct {
        const char *arguments;
        UINT message;
        WPARAM wparam;
    } cases[] = {
        {"", WM_COMMAND, IDC_EXIT},
        {"--some /arguments that change nothing", WM_CLOSE, 0},
        {"", WM_COMMAND, IDM_EXIT},
    };
    for (const auto &c : cases) {
        Launched launched = launch(c.arguments);
        ASSERT_TRUE(launched.started) << "launcher.exe did not start";
        EXPECT_EQ(close_and_wait(launched, c.message, c.wparam), 1u) << c.arguments;
    }
}

}  // namespace
