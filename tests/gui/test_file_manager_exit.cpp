// File Manager closing while a dialog of the extension is open.  Its "E&xit"
// reaches File Manager's window through the open dialog's message loop (the
// dialog has no owner, so that window stays enabled); File Manager then sends
// the unload event, frees the library and ends.  The stand-in host does the
// same, and must then end as it ends by itself: with its own exit code, the
// scan that ran stopped and nothing left behind.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "file_manager_host.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

std::string library_in_build() { return gui::build_directory() + "\\tarvik32.dll"; }

// Files whose checksums take the scan well over a second (sparse: no disk).
const std::string &slow_tree() {
    static const std::string root = [] {
        std::string dir = gui::fresh_directory("fm-exit-slow");
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(gui::write_sized_file(dir + "\\big" + std::to_string(i) + ".bin", 1ull << 30));
        return dir;
    }();
    return root;
}

// Lists a directory on one side of the host's main dialog and starts its
// scan.
void start_scan(HWND main, bool master, const std::string &root, bool crc) {
    gui::add_line(main, master ? IDC_MASTER_LIST : IDC_SLAVE_LIST, root);
    gui::set_checked(main, IDC_ENABLE_CRC, crc);
    gui::press(main, master ? IDC_MASTER_CREATE : IDC_SLAVE_CREATE);
}

// A scan of the host's dialog to its end: the counts box answered, the count shown.
void create_list(HWND main, DWORD pid, bool master, const std::string &root, int files) {
    start_scan(main, master, root, false);
    gui::MessageBoxInfo counts = gui::wait_message_box(gui::kTimeoutMs, pid);
    EXPECT_EQ(counts.text, "1 Directory and " + std::to_string(files) + " Files were scanned");
    gui::answer(counts, IDOK);
    const int count = master ? IDC_MASTER_COUNT : IDC_SLAVE_COUNT;
    EXPECT_TRUE(gui::wait_until([&] { return gui::text(main, count) == std::to_string(files); }));
}

enum class Open { MainDialog, RunningScan, AboutBox, ResultDialog };

const char *name_of(Open open) {
    switch (open) {
    case Open::MainDialog: return "main dialog";
    case Open::RunningScan: return "main dialog scanning";
    case Open::AboutBox: return "About box";
    case Open::ResultDialog: return "result dialog";
    }
    return "?";
}

// Brings the host to the moment: the dialog open (and the scan running);
// false when it could not.
bool reach(Open open, const gui::Host &host) {
    DWORD pid = host.process.dwProcessId;
    if (open == Open::AboutBox) return gui::find_dialog("About Folvane", gui::kTimeoutMs, pid) != nullptr;
    HWND main = gui::find_dialog("Folvane", gui::kTimeoutMs, pid);
    if (!main) return false;
    if (open == Open::RunningScan) {
        start_scan(main, true, slow_tree(), true);
        return gui::wait_until([&] { return gui::enabled(main, IDC_ABORT_SCAN); });
    }
    if (open == Open::ResultDialog) {
        const compare_trees::Trees trees = compare_trees::make_trees("fm-exit");
        gui::set_checked(main, IDC_CHECK_FULL_PATH, false);
        create_list(main, pid, true, trees.master, 6);
        create_list(main, pid, false, trees.slave, 6);
        gui::press(main, IDC_COMPARE);
        gui::answer(gui::wait_message_box(gui::kTimeoutMs, pid), IDOK);
        return gui::find_dialog("Result", gui::kTimeoutMs, pid) != nullptr;
    }
    return true;
}

TEST(FileManagerExit, TheHostEndsByItselfWhenItExitsWhileADialogIsOpen) {
    for (Open open : {Open::MainDialog, Open::RunningScan, Open::AboutBox, Open::ResultDialog}) {
        SCOPED_TRACE(name_of(open));
        gui::Host host = gui::start_host(
            library_in_build(), {open == Open::AboutBox ? IDM_FM_ABOUT : IDM_FM_CHECK_DIRECTORY});
        ASSERT_TRUE(host.started) << gui::host_program();
        ASSERT_NE(gui::host_frame(host), nullptr) << "the host showed no frame";
        EXPECT_TRUE(reach(open, host)) << gui::report_of(host);

        gui::exit_host(host);
        EXPECT_EQ(gui::finish_host(host), 0) << gui::report_of(host);
        EXPECT_EQ(gui::report_count(host, "ok: unload event answered 0"), 1) << gui::report_of(host);
        EXPECT_EQ(gui::report_count(host, "library freed"), 1) << gui::report_of(host);
        EXPECT_EQ(gui::report_count(host, "host ends with 0"), 1) << gui::report_of(host);
    }
}

}  // namespace
