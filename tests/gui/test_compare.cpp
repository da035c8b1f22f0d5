// "&Compare" from the main dialog on two fixture trees: the timing box, the
// result dialog it opens, and its lines for several check-box settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

// Every difference of the fixtures, in the order the compare reports them
// (master order, then the new slave files).
const Lines kAllFindings = {"CONTENT.TXT\t-----C", "GONE.TXT\t---R--",  "MOVED.TXT\t---R--", "SIZE.TXT\t--S--C",
                            "TIME.TXT\t-T----",    "FRESH.TXT\t---N--", "MOVED.TXT\t---N--"};

// Drops each line equal to the given one and keeps the order of the rest, because the list checks
// compare order too.
Lines without(const Lines &lines, const std::string &line) {
    Lines kept;
    for (const std::string &l : lines)
        if (l != line) kept.push_back(l);
    return kept;
}

// The milliseconds differ from run to run, so only the text before and after them is compared.
// With 6 files the text must end in "6 - files.", and the fixed head accepts a compare of less
// than one second only.
void expect_timing_box(const gui::MessageBoxInfo &box, int files) {
    EXPECT_EQ(box.caption, "Message");
    EXPECT_EQ(box.icon, gui::Icon::Information);
    const std::string head = "0, seconds and ", tail = " milliseconds used to compare\n\r " + std::to_string(files) + " - files.";
    EXPECT_EQ(box.text.substr(0, head.size()), head) << box.text;
    // Stops here when the text is too short: otherwise the subtraction below could wrap around and
    // substr would throw. Asking for the sum of both lengths also keeps head and tail from
    // matching the same characters.
    ASSERT_GE(box.text.size(), head.size() + tail.size());
    EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail) << box.text;
}

TEST(Compare, ResultDialogShowsTheFindingsTheBoxesSelect) {
    const Trees trees = make_trees("compare");
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        // Each tree holds six files, and the box gives that number, not the twelve of both lists
        // together.
        expect_timing_box(box, 6);
        ASSERT_NE(result, nullptr) << "the compare opened no result dialog";
        EXPECT_EQ(gui::status_text(main, 1), "Comparing Done!");

        const struct {
            int id;
            const char *text;
            bool checked;
        } boxes[] = {{IDC_SHOW_TIME, "Time diff", false}, {IDC_SHOW_SIZE, "Size diff.", true},
                     {IDC_SHOW_REMOVED, "Removed", true},  {IDC_SHOW_NEW, "New", true},
                     {IDC_SHOW_DUPLICATE, "Duplicate", true}, {IDC_SHOW_CRC, "CRC diff.", true}};
        for (const auto &b : boxes) {
            EXPECT_EQ(gui::text(result, b.id), b.text);
            EXPECT_EQ(gui::checked(result, b.id), b.checked) << b.text;
        }
        for (int id : {IDC_RESULT_REFRESH, IDC_RESULT_ZOOM, IDC_RESULT_SAVE, IDC_EXIT, IDC_RESULT_LIST})
            EXPECT_TRUE(gui::visible(result, id)) << id;
        EXPECT_EQ(gui::text(result, IDC_RESULT_REFRESH), "&Refresh");
        EXPECT_EQ(gui::text(result, IDC_RESULT_ZOOM), "Zoom>>");
        EXPECT_EQ(gui::text(result, IDC_RESULT_SAVE), "&Save>>");
        EXPECT_EQ(gui::text(result, IDC_EXIT), "E&xit");

        // "Time diff" starts unchecked: the file changed in time alone is not listed.
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), without(kAllFindings, "TIME.TXT\t-T----"));
        // Seven findings less TIME.TXT leave six.
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "6");

        // show_only sets all six boxes for each row, so no row depends on the one before it. A
        // finding is listed when at least one of its letters is checked, and it keeps its whole
        // code: "S" alone still shows SIZE.TXT as --S--C. "D" lists nothing because the compare of
        // these trees reports no duplicate.
        const struct {
            const char *letters;
            Lines lines;
        } settings[] = {
            {"TSRNDC", kAllFindings},
            {"R", {"GONE.TXT\t---R--", "MOVED.TXT\t---R--"}},
            {"S", {"SIZE.TXT\t--S--C"}},  // a checked and an unchecked letter
            {"TN", {"TIME.TXT\t-T----", "FRESH.TXT\t---N--", "MOVED.TXT\t---N--"}},
            {"D", {}},
            {"", {}},
        };
        for (const auto &s : settings) {
            show_only(result, s.letters);
            EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), s.lines) << s.letters;
            EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), std::to_string(s.lines.size())) << s.letters;
        }
        gui::press(result, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(result));

        // "Dis&play Result" opens the dialog again on the same results.
        gui::press(main, IDC_DISPLAY_RESULT);
        // The last setting above left the count at 0. Seeing 6 again shows that a newly opened
        // dialog does not take over the boxes of the closed one.
        result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "6");
        gui::press(result, IDC_EXIT);
    });
}

// Name only pairs the moved file; without CRCs equal size and time are equal.
TEST(Compare, NameOnlyAndWithoutCrcs) {
    const Trees trees = make_trees("compare-name");
    gui::run_main_dialog([&](HWND main) {
        // create_both_lists is not used here because it would turn the CRCs on before the scans.
        use_relative_paths(main);
        create_list(main, gui::Side::Master, trees.master, 6);
        create_list(main, gui::Side::Slave, trees.slave, 6);
        gui::set_checked(main, IDC_CHECK_FULL_PATH, false);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        expect_timing_box(box, 6);
        ASSERT_NE(result, nullptr);
        // "Time diff" starts unchecked, so without this step TIME.TXT would be absent from the
        // lines below.
        show_only(result, "TSRNDC");
        // Compared with kAllFindings, CONTENT.TXT is gone because only its bytes differ, and both
        // MOVED.TXT lines are gone because the two files now pair and are equal in size and time.
        // SIZE.TXT stays, without its C.
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST),
                  (Lines{"GONE.TXT\t---R--", "SIZE.TXT\t--S---", "TIME.TXT\t-T----", "FRESH.TXT\t---N--"}));
        gui::press(result, IDC_EXIT);
    });
}

// Full paths on both sides pair nothing: the roots differ.
TEST(Compare, FullPathsOfTwoRootsPairNothing) {
    const Trees trees = make_trees("compare-full");
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, trees.master, 6);
        create_list(main, gui::Side::Slave, trees.slave, 6);
        // Pressed directly, not through compare(): that helper answers one box before it looks for
        // the result dialog, and here a second box follows the first.
        gui::press(main, IDC_COMPARE);
        gui::answer_next_box(IDOK);  // the timing box
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Warrning");  // why nothing paired
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        // Unpaired, the six master files count as removed and the six slave files as new, same.txt
        // included: 6 + 6 = 12. Both boxes start checked, so no refresh is needed.
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "12");
        gui::press(result, IDC_EXIT);
    });
}

// An empty side still goes through the whole command: one box explains that nothing was compared,
// the status pane reports the end, and no result dialog opens by itself.
TEST(Compare, AnEmptySlaveListComparesNothing) {
    const Trees trees = make_trees("compare-empty");
    const std::string empty = gui::fresh_directory("compare-empty-dir");
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, trees.master, 6);
        create_list(main, gui::Side::Slave, empty, 0);
        gui::press(main, IDC_COMPARE);
        gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
        EXPECT_EQ(gui::seen(box), "Message | Master or Slave Empty \r\nNO  - files were compared  | information");
        // Waits for the pane because the command may still be finishing after its box has been
        // answered.
        EXPECT_TRUE(gui::wait_until([&] { return gui::status_text(main, 1) == "Comparing Done!"; }));
        // No dialog is expected, so this search runs to its timeout; one second keeps that wait
        // short.
        EXPECT_EQ(gui::find_dialog("Result", 1000), nullptr) << "nothing compared, nothing to show";
        gui::press(main, IDC_DISPLAY_RESULT);
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        // The list holds one line of explanation, which is not a finding, so the count below stays
        // 0.
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" Was not compared yet !"});
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "0");
        gui::press(result, IDC_EXIT);
    });
}

}  // namespace
