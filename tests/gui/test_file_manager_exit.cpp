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

// A master whose copy takes a while (sparse: no disk until copied), and a
// slave that shares one small file with it.
constexpr int kBigFiles = 5;
constexpr uint64_t kBigSize = 256ull << 20;
const compare_trees::Trees &copy_trees() {
    static const compare_trees::Trees trees = [] {
        compare_trees::Trees made{gui::fresh_directory("fm-exit-copy-m"), gui::fresh_directory("fm-exit-copy-s")};
        for (int i = 0; i < kBigFiles; ++i)
            EXPECT_TRUE(gui::write_sized_file(made.master + "\\big" + std::to_string(i) + ".bin", kBigSize));
        EXPECT_TRUE(compare_trees::write_file_at(made.master + "\\keep.txt", "keep", compare_trees::kWritten));
        EXPECT_TRUE(compare_trees::write_file_at(made.slave + "\\keep.txt", "keep", compare_trees::kWritten));
        return made;
    }();
    return trees;
}

// Every big file copied whole, or not there.
int whole_copies() {
    int whole = 0;
    for (int i = 0; i < kBigFiles; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        const std::string path = copy_trees().slave + "\\big" + std::to_string(i) + ".bin";
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) continue;
        const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        EXPECT_EQ(size, kBigSize) << path;
        whole += size == kBigSize;
    }
    return whole;
}


// Every line of the results chosen and copied: answers once the copy's
// progress shows.
bool start_copy(HWND main, DWORD pid) {
    gui::set_checked(main, IDC_CHECK_FULL_PATH, true);
    for (int id : {IDC_MASTER_RELATIVE_PATH, IDC_SLAVE_RELATIVE_PATH}) gui::set_checked(main, id, true);
    for (int id : {IDC_MASTER_FULL_PATH, IDC_SLAVE_FULL_PATH}) gui::set_checked(main, id, false);
    create_list(main, pid, true, copy_trees().master, kBigFiles + 1);
    create_list(main, pid, false, copy_trees().slave, 1);
    gui::press(main, IDC_COMPARE);
    gui::answer(gui::wait_message_box(gui::kTimeoutMs, pid), IDOK);
    HWND result = gui::find_dialog("Result", gui::kTimeoutMs, pid);
    if (!result) return false;
    SendDlgItemMessageA(result, IDC_RESULT_LIST, LB_SETSEL, TRUE, -1);
    PostMessageA(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(result, IDC_RESULT_LIST)));
    if (!gui::wait_until([&] { return gui::enabled(result, IDC_RESULT_COPY); })) return false;
    gui::press(result, IDC_RESULT_COPY);
    HWND confirmation = gui::find_dialog("Copy to slave", gui::kTimeoutMs, pid);
    if (!confirmation) return false;
    gui::press(confirmation, IDOK);
    return gui::find_dialog("Copying", gui::kTimeoutMs, pid) != nullptr;
}

enum class Open { MainDialog, RunningScan, AboutBox, ResultDialog, RunningCopy };

const char *name_of(Open open) {
    switch (open) {
    case Open::MainDialog: return "main dialog";
    case Open::RunningScan: return "main dialog scanning";
    case Open::AboutBox: return "About box";
    case Open::ResultDialog: return "result dialog";
    case Open::RunningCopy: return "a copy to the slave running";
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
    if (open == Open::RunningCopy) return start_copy(main, pid);
    return true;
}

TEST(FileManagerExit, TheHostEndsByItselfWhenItExitsWhileADialogIsOpen) {
    for (Open open : {Open::MainDialog, Open::RunningScan, Open::AboutBox, Open::ResultDialog, Open::RunningCopy}) {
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
        if (open == Open::RunningCopy) {
            EXPECT_LT(whole_copies(), kBigFiles) << "the copy went on after the exit";
        }
    }
}

}  // namespace
