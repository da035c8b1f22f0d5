// Scans from the main dialog: "&Master list Create" and "Sla&ve list create"
// on fixture trees, the counts box, the list lines and labels, refusals while
// a scan runs, and an abort in the middle of a scan.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"
#include "held_tree.h"
#include "main_dialog_session.h"

namespace {

using gui::add_line;
using gui::Side;
using gui::stored;

// A small tree: two files at the top, one below.
std::string small_tree(const std::string &name) {
    std::string root = gui::fresh_directory(name);
    CreateDirectoryA((root + "\\Sub").c_str(), nullptr);
    gui::write_file(root + "\\beta.txt", 10);
    gui::write_file(root + "\\Alpha.dat", 20);
    gui::write_file(root + "\\Sub\\alpha.dat", 30);
    return root;
}

TEST(Scan, MasterCreateListsTheFilesSorted) {
    std::string root = small_tree("scan-master");
    gui::run_main_dialog([&](HWND main) {
        add_line(main, IDC_MASTER_LIST, root);
        EXPECT_EQ(gui::seen(gui::scan_list(main, Side::Master, 3)),
                  "Message | 1 Directory and 3 Files were scanned | information");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST),
                  (std::vector<std::string>{stored(root) + "ALPHA.DAT", stored(root) + "SUB\\ALPHA.DAT",
                                            stored(root) + "BETA.TXT"}));
        EXPECT_FALSE(gui::enabled(main, IDC_MASTER_ADD));
        EXPECT_FALSE(gui::enabled(main, IDC_MASTER_CREATE));
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
        EXPECT_TRUE(gui::enabled(main, IDC_SEARCH_DUPLICATES));
        EXPECT_TRUE(gui::enabled(main, IDC_FILE_USAGE));
        EXPECT_FALSE(gui::enabled(main, IDC_COMPARE));
        EXPECT_EQ(gui::text(main, IDC_MASTER_LABEL).size(), 24u);  // the scan's date and time
    });
}

TEST(Scan, SlaveCreateWithoutFillingAndWithoutSubdirectories) {
    std::string root = small_tree("scan-slave");
    gui::run_main_dialog([&](HWND main) {
        gui::set_checked(main, IDC_FILL_LIST, false);
        gui::set_checked(main, IDC_SCAN_SUBDIRECTORIES, false);
        add_line(main, IDC_SLAVE_LIST, root);
        EXPECT_EQ(gui::seen(gui::scan_list(main, Side::Slave, 2)),
                  "Message | 1 Directory and 2 Files were scanned | information");
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), (std::vector<std::string>{"Scanned!"}));
        EXPECT_FALSE(gui::enabled(main, IDC_SEARCH_DUPLICATES));  // a slave scan does not enable it
    });
}

TEST(Scan, BothSidesEnableTheCommonButtons) {
    std::string master = small_tree("scan-both-m"), slave = small_tree("scan-both-s");
    gui::run_main_dialog([&](HWND main) {
        add_line(main, IDC_MASTER_LIST, master);
        gui::scan_list(main, Side::Master, 3);
        add_line(main, IDC_SLAVE_LIST, slave);
        gui::scan_list(main, Side::Slave, 3);
        EXPECT_TRUE(gui::enabled(main, IDC_COMPARE));
        EXPECT_TRUE(gui::enabled(main, IDC_DISPLAY_RESULT));
    });
}

TEST(Scan, AnEmptyListSaysSoAndCountsNothing) {
    gui::run_main_dialog([&](HWND main) {
        gui::press(main, IDC_MASTER_CREATE);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Warrning | Empty Listbox ! | information");
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Message | 0 Directory and 0 Files were scanned | information");
        ASSERT_TRUE(gui::wait_until([&] { return !gui::enabled(main, IDC_ABORT_SCAN); }));
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "0");
    });
}

// Paths of MAX_PATH characters and more are made through the wide calls'
// "\\?\" form, which takes them.
std::wstring long_form(const std::string &path) { return L"\\\\?\\" + std::wstring(path.begin(), path.end()); }
bool make_directory(const std::string &path) {
    return CreateDirectoryW(long_form(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// What the scan could not take is reported after the counts, in one box:
// a name too long for its field, a path too long for the system, a
// directory it could not list, and a file it could not read for the CRC.
TEST(Scan, FilesLeftOutAreReportedAfterTheCounts) {
    std::string root = gui::fresh_directory("scan-left-out");
    gui::write_file(root + "\\short.txt", 1);
    gui::write_file(root + "\\locked.txt", 1);
    gui::write_file(root + "\\" + std::string(130, 'n') + ".txt", 1);  // no room in its field
    const std::string deep_directory = root + "\\" + std::string(250 - root.size(), 'd');
    const std::string too_long_file = deep_directory + "\\" + std::string(20, 'f');
    const std::string too_long_directory = deep_directory + "\\" + std::string(20, 'e');
    ASSERT_TRUE(make_directory(deep_directory));
    HANDLE made = CreateFileW(long_form(too_long_file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    ASSERT_TRUE(make_directory(too_long_directory));
    // Open without sharing for the whole scan: the CRC cannot read it.
    HANDLE locked = CreateFileA((root + "\\locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    gui::run_main_dialog([&](HWND main) {
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        add_line(main, IDC_MASTER_LIST, root);
        gui::press(main, IDC_MASTER_CREATE);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)),
                  "Message | 1 Directory and 2 Files were scanned\r\n2 files were not listed | information");
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)),
                  "Warrning | 2 files were not listed: 2 name or path too long\r\n"
                  "1 directory was not read: 1 could not be listed\r\n"
                  "1 file could not be read for the CRC (its CRC is 0) | information");
        EXPECT_TRUE(gui::wait_scan_end(main, Side::Master, {root}, 2));
    });
    CloseHandle(locked);
    RemoveDirectoryW(long_form(too_long_directory).c_str());
    DeleteFileW(long_form(too_long_file).c_str());
    RemoveDirectoryW(long_form(deep_directory).c_str());
}

TEST(Scan, CreateIsRefusedWhileAScanRunsAndAbortStopsIt) {
    const gui::HeldTree held("scan-held", 3);
    std::string small = small_tree("scan-after-abort");
    gui::run_main_dialog([&](HWND main) {
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        add_line(main, IDC_MASTER_LIST, held.root());
        gui::press(main, IDC_MASTER_CREATE);
        ASSERT_TRUE(gui::enabled(main, IDC_ABORT_SCAN));
        gui::press(main, IDC_SLAVE_CREATE);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Message | Please wait Working! | none");
        ASSERT_TRUE(gui::abort_scan(main));
        // The side is usable again; the table keeps what was added; no counts box.
        EXPECT_TRUE(gui::enabled(main, IDC_MASTER_CREATE));
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "0");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), (std::vector<std::string>{held.root()}));
        EXPECT_FALSE(gui::wait_message_box(300));
        // And a new scan runs to its end.
        SendDlgItemMessageA(main, IDC_MASTER_LIST, LB_RESETCONTENT, 0, 0);
        add_line(main, IDC_MASTER_LIST, small);
        gui::set_checked(main, IDC_ENABLE_CRC, false);
        EXPECT_EQ(gui::seen(gui::scan_list(main, Side::Master, 3)),
                  "Message | 1 Directory and 3 Files were scanned | information");
    });
}

}  // namespace
