// "Search Du&plicates" right after the master list is created: the timing
// box, the result dialog it opens and the buttons it enables.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

// One name in three directories (the middle one with other bytes), and a
// file of its own.
std::string duplicate_tree() {
    const std::string root = gui::fresh_directory("duplicates");
    for (const char *d : {"\\A", "\\B", "\\C"}) CreateDirectoryA((root + d).c_str(), nullptr);
    EXPECT_TRUE(write_file_at(root + "\\A\\dup.txt", "one", kWritten) &&
                write_file_at(root + "\\B\\DUP.TXT", "two", kWritten) &&
                write_file_at(root + "\\C\\dup.txt", "one", kWritten) &&
                write_file_at(root + "\\single.txt", "single", kWritten));
    return root;
}

const Lines kThreeDuplicates = {"DUP.TXT\t----D-", "DUP.TXT\t----D-", "DUP.TXT\t----D-"};
const int kCommonButtons[] = {IDC_COMPARE, IDC_DISPLAY_RESULT, IDC_SEARCH_DUPLICATES, IDC_FILE_USAGE};

HWND search(HWND main, gui::MessageBoxInfo *box, int timeout_ms = gui::kTimeoutMs) {
    gui::press(main, IDC_SEARCH_DUPLICATES);
    *box = gui::answer_next_box(IDOK);
    return gui::find_dialog("Result", timeout_ms);
}

TEST(Duplicates, SearchRightAfterMasterCreate) {
    const std::string root = duplicate_tree();
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, root, 4);
        ASSERT_TRUE(gui::enabled(main, IDC_SEARCH_DUPLICATES));
        EXPECT_FALSE(gui::enabled(main, IDC_COMPARE));

        gui::MessageBoxInfo box;
        HWND result = search(main, &box);
        EXPECT_EQ(box.caption, "Message");
        const std::string tail = " milliseconds used to compare\n\r 4 - files.";
        ASSERT_GT(box.text.size(), tail.size());
        EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail) << box.text;
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), kThreeDuplicates);
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "3");

        // Each line zooms its own file, the master side alone.
        select_result(result, 1);
        HWND zoom_dialog = zoom(result);
        ASSERT_NE(zoom_dialog, nullptr);
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_CODE), "----D-");
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_MASTER), stored(root, "B\\"), "DUP.TXT", "two", kWritten,
                         false);
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_SLAVE), "");
        gui::press(zoom_dialog, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(zoom_dialog));
        gui::press(result, IDC_EXIT);
        ASSERT_TRUE(gui::wait_destroyed(result));
        gui::sync(main);  // the command ends after the result dialog has gone
        EXPECT_EQ(gui::status_text(main, 1), "Searching Done!");
        for (int id : kCommonButtons) EXPECT_TRUE(gui::enabled(main, id)) << id;

        // The list was scanned without CRCs: "Enable CRC checking " now finds
        // the same three; and "Check full path" changes nothing.
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        gui::set_checked(main, IDC_CHECK_FULL_PATH, false);
        result = search(main, &box);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), kThreeDuplicates);
        gui::press(result, IDC_EXIT);
    });
}

// Scanned with CRCs, the middle file breaks the run: its neighbours differ
// from it, and the first and the last are no neighbours.
TEST(Duplicates, WithCrcsOnlyNeighboursOfEqualContentCount) {
    const std::string root = duplicate_tree();
    gui::run_main_dialog([&](HWND main) {
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        create_list(main, gui::Side::Master, root, 4);
        gui::MessageBoxInfo box;
        HWND result = search(main, &box);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" No difference were found !"});
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "0");
        gui::press(result, IDC_EXIT);
        ASSERT_TRUE(gui::wait_destroyed(result));

        gui::set_checked(main, IDC_ENABLE_CRC, false);
        result = search(main, &box);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), kThreeDuplicates);
        gui::press(result, IDC_EXIT);
    });
}

TEST(Duplicates, AnEmptyMasterListSaysSo) {
    const std::string empty = gui::fresh_directory("duplicates-empty");
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, empty, 0);
        gui::MessageBoxInfo box;
        HWND result = search(main, &box, 1000);
        EXPECT_EQ(gui::seen(box), "Message | Master Empty \r\nNO  - Search for duplicates | information");
        EXPECT_EQ(result, nullptr) << "nothing was searched: no result to show";
        gui::sync(main);
        for (int id : kCommonButtons) EXPECT_TRUE(gui::enabled(main, id)) << id;
        gui::press(main, IDC_DISPLAY_RESULT);
        result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" Was not compared yet !"});
        gui::press(result, IDC_EXIT);
    });
}

}  // namespace
