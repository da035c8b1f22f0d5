// The main dialog while its workers run, with each command pressed at the
// wrong moment: the result dialog refused during a scan of either side,
// Abort answered after the scan has ended, answered No, for the slave side,
// during the checksums of large files, and the list boxes' horizontal
// scroll bars after a scan of long paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "held_tree.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using gui::add_line;
using gui::seen;
using gui::Side;
using Lines = std::vector<std::string>;

const int kMasterGroup[] = {IDC_MASTER_ADD, IDC_MASTER_DELETE, IDC_MASTER_CREATE};
const int kSlaveGroup[] = {IDC_SLAVE_ADD, IDC_SLAVE_DELETE, IDC_SLAVE_CREATE};

const char kAbortQuestion[] = "Do you really want to abort";
const char kWorking[] = "Message | Please wait Working! | none";

// Four files that keep a scan with CRCs running until the test releases them.
const gui::HeldTree &held_tree() {
    static const gui::HeldTree tree("workers-held", 4);
    return tree;
}

// Lists the held tree on a side and starts its scan with CRCs; answers once
// the worker runs.  The files are held again first, so the scan runs until
// the test releases them.
void start_held_scan(HWND main, Side side) {
    ASSERT_TRUE(held_tree().hold());
    SendDlgItemMessageA(main, gui::list_of(side), LB_RESETCONTENT, 0, 0);
    add_line(main, gui::list_of(side), held_tree().root());
    gui::set_checked(main, IDC_ENABLE_CRC, true);
    gui::press(main, gui::create_of(side));
    ASSERT_TRUE(gui::enabled(main, IDC_ABORT_SCAN));
}

// Releases the held files, waits for the counts box of the scan (also under
// an open question), answers it and waits for the scan's end.
void finish_held_scan(HWND main, Side side) {
    ASSERT_TRUE(held_tree().release());
    gui::MessageBoxInfo counts = gui::wait_message_box_saying(gui::counts_text(1, held_tree().files()));
    ASSERT_TRUE(counts) << "the scan did not end";
    gui::answer(counts, IDOK);
    ASSERT_TRUE(gui::wait_scan_end(main, side, Lines{held_tree().root()}, held_tree().files()));
}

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
    gui::run_main_dialog([&](HWND main) {
        compare_trees::create_both_lists(main, trees);
        for (Side side : {Side::Master, Side::Slave}) {
            SCOPED_TRACE(side == Side::Master ? "master" : "slave");
            gui::press(main, side == Side::Master ? IDC_MASTER_RESET : IDC_SLAVE_RESET);
            start_held_scan(main, side);
            // Neither side is editable: the common buttons are on.
            ASSERT_TRUE(gui::enabled(main, IDC_DISPLAY_RESULT));
            gui::press(main, IDC_DISPLAY_RESULT);
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), kWorking);
            EXPECT_EQ(gui::find_dialog("Result", 200), nullptr);
            finish_held_scan(main, side);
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
    gui::run_main_dialog([&](HWND main) {
        start_held_scan(main, Side::Master);
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        finish_held_scan(main, Side::Master);
        const Lines files = gui::list_lines(main, IDC_MASTER_LIST);
        ASSERT_EQ(files.size(), 4u);

        gui::answer(question, IDYES);
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_NE(gui::status_text(main, 2), "Aborted");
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
    gui::run_main_dialog([&](HWND main) {
        start_held_scan(main, Side::Master);
        gui::MessageBoxInfo question = press_abort(main);
        ASSERT_TRUE(question);
        gui::answer(question, IDNO);
        finish_held_scan(main, Side::Master);
        EXPECT_NE(gui::status_text(main, 2), "Aborted");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST).size(), 4u);
        for (int id : kMasterGroup) EXPECT_FALSE(gui::enabled(main, id)) << id;
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
    });
}

// The slave side's scan: its own group comes back, the master's is left as
// it was, and no counts box follows.
TEST(Workers, AbortOfASlaveScanGivesTheSlaveSideBack) {
    gui::run_main_dialog([&](HWND main) {
        EnableWindow(GetDlgItem(main, IDC_MASTER_CREATE), FALSE);  // as after a master list was made
        start_held_scan(main, Side::Slave);
        for (int id : kSlaveGroup) EXPECT_FALSE(gui::enabled(main, id)) << id;
        ASSERT_TRUE(gui::abort_scan(main));
        for (int id : kSlaveGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
        EXPECT_FALSE(gui::enabled(main, IDC_MASTER_CREATE));
        EXPECT_TRUE(gui::enabled(main, IDC_MASTER_ADD));
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), Lines{held_tree().root()});
        EXPECT_FALSE(gui::wait_message_box(500));
        // And the slave side scans again, to its end.
        ASSERT_TRUE(held_tree().release());
        EXPECT_EQ(gui::scan_list(main, Side::Slave, 4).text, gui::counts_text(1, 4));
    });
}

// An abort while the files are checksummed ends the scan at once, not when
// the files have been read to their ends (which would take minutes).
TEST(Workers, AbortDuringTheChecksumsOfLargeFilesEndsTheScanAtOnce) {
    gui::run_main_dialog([&](HWND main) {
        start_held_scan(main, Side::Master);
        // The count pane shows the walk's visits: it has met the files, and
        // their CRCs are being read.
        ASSERT_TRUE(gui::wait_until([&] { return !gui::status_text(main, 2).empty(); }));
        ASSERT_TRUE(gui::abort_scan(main));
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
        compare_trees::create_list(main, gui::Side::Master, root, 2);
        compare_trees::create_list(main, gui::Side::Slave, root, 2);
        for (int list : {IDC_MASTER_LIST, IDC_SLAVE_LIST}) {
            ASSERT_EQ(gui::list_lines(main, list).size(), 2u) << list;
            const int width = gui::text_width(main, list, longest);
            EXPECT_GT(width, gui::client_width(main, list)) << list;
            EXPECT_GE(gui::horizontal_extent(main, list), width) << list;
        }
        // A new file on the slave side only: the result list shows its long name.
        ASSERT_TRUE(gui::write_file(deep + "\\" + std::string(110, 'n') + ".txt", 1));
        gui::press(main, IDC_SLAVE_RESET);
        compare_trees::create_list(main, gui::Side::Slave, root, 3);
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
