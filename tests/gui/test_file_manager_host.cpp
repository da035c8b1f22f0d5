// The comparer as a File Manager extension: tests/fm_host loads it the way
// File Manager does, checks its answers to the load, toolbar and help-string
// events, and runs its two commands, whose dialogs are driven from here.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "file_manager_host.h"
#include "tarvik32_resource.h"

namespace {

std::string library_in_build() { return gui::build_directory() + "\\tarvik32.dll"; }

TEST(FileManagerExtension, AnswersTheEventsAndRunsBothCommandsWithNoOwner) {
    gui::Host host = gui::start_host(library_in_build(), {IDM_FM_CHECK_DIRECTORY, IDM_FM_ABOUT});
    ASSERT_TRUE(host.started) << gui::host_program();
    DWORD pid = host.process.dwProcessId;

    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, pid);
    EXPECT_NE(main, nullptr) << "command 1 opened no main dialog";
    if (main) {
        EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_EXIT, BN_CLICKED), 0);
        EXPECT_TRUE(gui::wait_destroyed(main));
    }
    HWND about = gui::find_dialog("About Folvane", gui::kTimeoutMs, pid);
    EXPECT_NE(about, nullptr) << "command 2 opened no About box";
    if (about) {
        EXPECT_EQ(GetWindow(about, GW_OWNER), nullptr);
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
}

}  // namespace
