// The main dialog while its workers run, with each command pressed at the
// wrong moment: the result dialog refused during a scan of either side,
// Abort answered after the scan has ended, answered No, for the slave side,
// during the checksums of large files, and the list boxes' horizontal
// scroll bars after a scan of long paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using gui::add_line;
using gui::seen;
using Lines = std::vector<std::string>;

const int kMasterGroup[] = {IDC_MASTER_ADD, IDC_MASTER_DELETE, IDC_MASTER_CREATE};
const int kSlaveGroup[] = {IDC_SLAVE_ADD, IDC_SLAVE_DELETE, IDC_SLAVE_CREATE};

const char kAbortQuestion[] = "Do you really want to abort";
const char kWorking[] = "Message | Please wait Working! | none";

// Files that take a scan with CRCs a while to read, and no disk: sparse
// files of `size` bytes each.
std::string slow_tree(const std::string &name, int files, uint64_t size) {
    std::string root = gui::fresh_directory(name);
    for (int i = 0; i < files; ++i)
        EXPECT_TRUE(gui::write_sized_file(root + "\\big" + std::to_string(i) + ".bin", size)) << root;
    return root;
}

// About a second of checksums: long enough to press buttons meanwhile.
const std::string &second_long_tree() {
    static const std::string root = slow_tree("workers-slow", 4, 512ull << 20);
    return root;
}

// Lists one directory on a side and starts its scan with CRCs; answers once
// the worker runs.
void start_crc_scan(HWND main, bool master, const std::string &root) {
    const int list = master ? IDC_MASTER_LIST : IDC_SLAVE_LIST;
    SendDlgItemMessageA(main, list, LB_RESETCONTENT, 0, 0);
    add_line(main, list, root);
    gui::set_checked(main, IDC_ENABLE_CRC, true);
    gui::press(main, master ? IDC_MASTER_CREATE : IDC_SLAVE_CREATE);
    ASSERT_TRUE(gui::enabled(main, IDC_ABORT_SCAN));
}

std::string counts_text(int files) { return "1 Directory and " + std::to_string(files) + " Files were scanned"; }

// Waits for the counts box of a scan (also under an open question) and
// answers it, then waits until the side shows its count.
void finish_scan(HWND main, bool master, int files) {
    gui::MessageBoxInfo counts = gui::wait_message_box_saying(counts_text(files));
    ASSERT_TRUE(counts) << "the scan did not end";
    gui::answer(counts, IDOK);
    const int count = master ? IDC_MASTER_COUNT : IDC_SLAVE_COUNT;
    ASSERT_TRUE(gui::wait_until([&] { return gui::text(main, count) == std::to_string(files); }));
}

std::string pane(HWND main, int n) { return compare_trees::status_text(main, n); }

// Presses Abort Scanning; the question it opens (empty when none came).
gui::MessageBoxInfo press_abort(HWND main) {
    gui::press(main, IDC_ABORT_SCAN);
    return gui::wait_message_box_saying(kAbortQuestion);
}

// ---- The result dialog during a scan ------------------------------------------------

// Both lists exist, so "Dis&play Result" is enabled; a side is reset and
// scanned again: while that scan writes its table, the result dialog (which
// reads the file tables by record number) does not open.
TEST(Workers, DisplayResultIsRefusedWhileEitherSideIsScannedAgain) {
    const compare_trees::Trees trees = compare_trees::make_trees("workers-display");
    const std::string &slow = second_long_tree();
    gui::run_main_dialog([&](HWND main) {
        compare_trees::create_both_lists(main, trees);
        for (bool master : {true, false}) {
            SCOPED_TRACE(master ? "master" : "slave");
            gui::press(main, master ? IDC_MASTER_RESET : IDC_SLAVE_RESET);
            start_crc_scan(main, master, slow);
            // Neither side is editable: the common buttons are on.
            ASSERT_TRUE(gui::enabled(main, IDC_DISPLAY_RESULT));
            gui::press(main, IDC_DISPLAY_RESULT);
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), kWorking);
            EXPECT_EQ(gui::find_dialog("Result", 200), nullptr);
            finish_scan(main, master, 4);
        }
        // Once the scans are done it opens.
        gui::press(main, IDC_DISPLAY_RESULT);
        HWND result = gui::find_dialog("Result");
        EXPECT_NE(result, nullptr);
        if (result) gui::press(result, IDC_EXIT);
    });
}

// ---- Abort ------------------------------------------------------------------------

// The scan ends while the question is open: Yes then changes nothing, since
// there is nothing left to abort.
TEST(Workers, AbortAnsweredYesAfterTheScanEndedChangesNothing) {
    const std::string &slow = second_long_tree();
    gui::run_main_dialog([&](HWND main) {
        start_crc_scan(main, true, slow);
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        finish_scan(main, true, 4);
        const Lines files = gui::list_lines(main, IDC_MASTER_LIST);
        ASSERT_EQ(files.size(), 4u);

        gui::answer(question, IDYES);
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_NE(pane(main, 2), "Aborted");
        for (int id : kMasterGroup) EXPECT_FALSE(gui::enabled(main, id)) << id;
        EXPECT_TRUE(gui::enabled(main, IDC_SEARCH_DUPLICATES));
        EXPECT_TRUE(gui::enabled(main, IDC_FILE_USAGE));
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "4");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), files);
    });
}

// No: the scan goes on to its end as if nothing had been asked.
TEST(Workers, AbortAnsweredNoLetsTheScanRunToItsEnd) {
    const std::string &slow = second_long_tree();
    gui::run_main_dialog([&](HWND main) {
        start_crc_scan(main, true, slow);
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        gui::answer(question, IDNO);
        finish_scan(main, true, 4);
        EXPECT_NE(pane(main, 2), "Aborted");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST).size(), 4u);
        for (int id : kMasterGroup) EXPECT_FALSE(gui::enabled(main, id)) << id;
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
    });
}

// The slave side's scan: its own group comes back, the master's is left as
// it was, and no counts box follows.
TEST(Workers, AbortOfASlaveScanGivesTheSlaveSideBack) {
    const std::string &slow = second_long_tree();
    gui::run_main_dialog([&](HWND main) {
        EnableWindow(GetDlgItem(main, IDC_MASTER_CREATE), FALSE);  // as after a master list was made
        start_crc_scan(main, false, slow);
        for (int id : kSlaveGroup) EXPECT_FALSE(gui::enabled(main, id)) << id;
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        gui::answer(question, IDYES);
        for (int id : kSlaveGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
        EXPECT_FALSE(gui::enabled(main, IDC_MASTER_CREATE));
        EXPECT_TRUE(gui::enabled(main, IDC_MASTER_ADD));
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
        EXPECT_EQ(pane(main, 2), "Aborted");
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), Lines{slow});
        EXPECT_FALSE(gui::wait_message_box(500));
        // And the slave side scans again, to its end.
        gui::press(main, IDC_SLAVE_CREATE);
        gui::answer(gui::wait_message_box_saying(counts_text(4), 30000), IDOK);
    });
}

// A few files of several GiB: an abort while they are checksummed returns
// control at once, not when the files have been read to their ends.
TEST(Workers, AbortDuringTheChecksumsOfLargeFilesReturnsWithinASecond) {
    const std::string huge = slow_tree("workers-huge", 4, 16ull << 30);
    gui::run_main_dialog([&](HWND main) {
        start_crc_scan(main, true, huge);
        Sleep(300);  // the walk has long met the four files: their CRCs are being read
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(gui::answer(question, IDYES));  // returns once the command is done
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        EXPECT_LT(took.count(), 1000);
        EXPECT_EQ(pane(main, 2), "Aborted");
        EXPECT_TRUE(gui::enabled(main, IDC_MASTER_CREATE));
        EXPECT_FALSE(gui::wait_message_box(300));
    });
}

// ---- Horizontal scroll bars -----------------------------------------------------------

// After a scan of long paths, each list scrolls sideways to its longest
// line; so does the result list.
TEST(Workers, ListsScrollSidewaysToTheirLongestLine) {
    const std::string root = gui::fresh_directory("workers-wide");
    const std::string deep = root + "\\" + std::string(60, 'd');
    CreateDirectoryA(deep.c_str(), nullptr);
    const std::string name = std::string(100, 'w') + ".txt";
    ASSERT_TRUE(gui::write_file(deep + "\\" + name, 1));
    ASSERT_TRUE(gui::write_file(root + "\\short.txt", 1));
    const std::string longest = gui::stored(root) + std::string(60, 'D') + "\\" + std::string(100, 'W') + ".TXT";
    gui::run_main_dialog([&](HWND main) {
        compare_trees::create_list(main, true, root, 2);
        compare_trees::create_list(main, false, root, 2);
        for (int list : {IDC_MASTER_LIST, IDC_SLAVE_LIST}) {
            ASSERT_EQ(gui::list_lines(main, list).size(), 2u) << list;
            const int width = gui::text_width(main, list, longest);
            EXPECT_GT(width, gui::client_width(main, list)) << list;
            EXPECT_GE(gui::horizontal_extent(main, list), width) << list;
        }
        // A new file on the slave side only: the result list shows its long name.
        ASSERT_TRUE(gui::write_file(deep + "\\" + std::string(110, 'n') + ".txt", 1));
        gui::press(main, IDC_SLAVE_RESET);
        compare_trees::create_list(main, false, root, 3);
        gui::MessageBoxInfo timing;
        HWND result = compare_trees::compare(main, &timing);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(gui::list_lines(result, IDC_RESULT_LIST).size(), 1u);
        const int width = gui::text_width(result, IDC_RESULT_LIST, std::string(110, 'N') + ".TXT");
        EXPECT_GT(width, gui::client_width(result, IDC_RESULT_LIST));
        EXPECT_GE(gui::horizontal_extent(result, IDC_RESULT_LIST), width);
        gui::press(result, IDC_EXIT);
    });
}

}  // namespace
