// The result dialog after a compare of the fixture trees: the zoom dialog
// on a removed, a new and a changed file, paging at both ends, and the text
// report, byte for byte; and the report before any compare.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

// The lines the result dialog starts with (no time-only difference).
enum Line { kContent, kGone, kMovedAway, kSize, kFresh, kMovedHere };

// The six-character code has a fixed place for each kind of finding: "--S--C" has the size in the
// third place and the content in the sixth, while R and N share the fourth.
void expect_code(HWND zoom_dialog, const std::string &code) { EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_CODE), code); }

// Serves the zoom and the result dialog alike, since both end on IDC_EXIT. Waiting for the window
// to be gone keeps a later search by title from finding the old one.
void close(HWND dialog) {
    gui::press(dialog, IDC_EXIT);
    EXPECT_TRUE(gui::wait_destroyed(dialog));
}

// The steps run inside the lambda, so a failing ASSERT leaves the lambda only, and the close calls
// after it are skipped.
TEST(Results, ZoomShowsTheMasterAndSlaveFileOfALine) {
    const Trees trees = make_trees("results-zoom");
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);

        // Removed: the master side alone.
        select_result(result, kGone);
        HWND zoom_dialog = zoom(result);
        ASSERT_NE(zoom_dialog, nullptr);
        // The two labels are looked for among the texts of all static controls, so their order and
        // position do not matter.
        for (const char *label : {"Master", "Slave"}) {
            const std::vector<std::string> statics = gui::child_texts(zoom_dialog, "Static");
            EXPECT_NE(std::find(statics.begin(), statics.end(), label), statics.end()) << label;
        }
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_PREVIOUS), "<< &Previous");
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_NEXT), "&Next >>");
        expect_code(zoom_dialog, "---R--");
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_MASTER), "\\", "GONE.TXT", "abc", kWritten);
        // A removed file has no slave record, so that side has to be empty.
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_SLAVE), "");
        close(zoom_dialog);

        // New, by a double click: the slave side alone.
        select_result(result, kFresh);
        zoom_dialog = zoom(result, true);
        ASSERT_NE(zoom_dialog, nullptr);
        expect_code(zoom_dialog, "---N--");
        EXPECT_EQ(gui::text(zoom_dialog, IDC_ZOOM_MASTER), "");
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_SLAVE), "\\", "FRESH.TXT", "fresh", kWritten);
        close(zoom_dialog);

        // Changed, the first line: both sides; "<< &Previous" stays there.
        select_result(result, kContent);
        zoom_dialog = zoom(result);
        ASSERT_NE(zoom_dialog, nullptr);
        expect_code(zoom_dialog, "-----C");
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_MASTER), "\\", "CONTENT.TXT", "123456789", kWritten);
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_SLAVE), "\\", "CONTENT.TXT", "987654321", kWritten);
        gui::press(zoom_dialog, IDC_ZOOM_PREVIOUS);
        expect_box("Message | First Record | information");
        expect_code(zoom_dialog, "-----C");
        gui::press(zoom_dialog, IDC_ZOOM_NEXT);
        expect_code(zoom_dialog, "---R--");
        EXPECT_EQ(text_lines(gui::text(zoom_dialog, IDC_ZOOM_MASTER))[1], "File :GONE.TXT");
        gui::press(zoom_dialog, IDC_ZOOM_PREVIOUS);
        expect_code(zoom_dialog, "-----C");
        close(zoom_dialog);

        // The last line: a file of the same name as an earlier line zooms its
        // own record; "&Next >>" stays there.
        select_result(result, kMovedHere);
        zoom_dialog = zoom(result);
        ASSERT_NE(zoom_dialog, nullptr);
        expect_code(zoom_dialog, "---N--");
        expect_zoom_text(gui::text(zoom_dialog, IDC_ZOOM_SLAVE), "\\OTHER\\", "MOVED.TXT", "moved", kWritten);
        gui::press(zoom_dialog, IDC_ZOOM_NEXT);
        expect_box("Message | Last Record | information");
        expect_code(zoom_dialog, "---N--");
        gui::press(zoom_dialog, IDC_ZOOM_PREVIOUS);
        expect_code(zoom_dialog, "---N--");
        EXPECT_EQ(text_lines(gui::text(zoom_dialog, IDC_ZOOM_SLAVE))[1], "File :FRESH.TXT");
        close(zoom_dialog);

        // No selection: nothing opens.
        select_result(result, -1);
        gui::press(result, IDC_RESULT_ZOOM);
        // Finding nothing is the success here, so the short timeout of 300 bounds what the check
        // costs when it passes.
        EXPECT_EQ(gui::find_dialog("ZOOM", 300), nullptr);
        close(result);
    });
}

// Binary mode keeps CR and LF as they are on disk. A file that cannot be opened reads as an empty
// string, which the length check in expect_report then rejects.
std::string file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts with its own line break and ends without one, so a changed file chains two of these and
// the caller adds the closing CR LF. For "abc" the size is 3, and the CRC is computed from the
// same bytes.
std::string side(const char *which, const std::string &bytes) {
    return std::string("\r\n") + which + " :Size :" + std::to_string(bytes.size()) + "\tDate :" + date_text(kWritten) +
           "\tCRC :" + std::to_string(crc_of(bytes));
}

// The report's bytes: the header with the count and today's date (checked
// for its form), the legend, then the lines.
void expect_report(const std::string &bytes, int count, const std::string &lines) {
    const std::string first = "Number of selected result :" + std::to_string(count) + "\t ";
    // substr throws when its start lies past the end, so a short report has to stop here. The
    // ASSERT returns from this function only; the calling test goes on.
    ASSERT_GT(bytes.size(), first.size() + 24 + 3) << bytes;
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.substr(first.size() + 24, 3), "\n\r\n") << "a 24-character date, then LF CR LF";
    // Compares through to the last byte, so surplus text at the end fails too.
    EXPECT_EQ(bytes.substr(first.size() + 24 + 3), kReportLegend + lines);
}

TEST(Results, SaveWritesTheReportOfTheLinesOnDisplay) {
    const Trees trees = make_trees("results-save");
    const std::string report = gui::fresh_directory("results-report") + "\\report.txt";
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        gui::press(result, IDC_RESULT_SAVE);
        ASSERT_TRUE(gui::answer_file_dialog("Save", report));
        EXPECT_TRUE(gui::no_message_box());

        // The lines follow the order of the Line enum. CONTENT.TXT has 9 bytes on both sides and
        // differs by CRC alone, hence "-----C"; SIZE.TXT grows from 4 to 10 bytes, hence "--S--C".
        // Removed and new files have one side only.
        expect_report(file_bytes(report), 6,
                      "-----C\t\\CONTENT.TXT" + side("Master", "123456789") + side("Slave", "987654321") + "\r\n"
                      "---R--\t\\GONE.TXT" + side("Master", "abc") + "\r\n"
                      "---R--\t\\SUB\\MOVED.TXT" + side("Master", "moved") + "\r\n"
                      "--S--C\t\\SIZE.TXT" + side("Master", "size") + side("Slave", "size grown") + "\r\n"
                      "---N--\t\\FRESH.TXT" + side("Slave", "fresh") + "\r\n"
                      "---N--\t\\OTHER\\MOVED.TXT" + side("Slave", "moved") + "\r\n");

        // Only the lines on display: none, and the header alone says 0.
        show_only(result, "");
        gui::press(result, IDC_RESULT_SAVE);
        // The same path as before: the second report must replace the first, as leftover lines
        // would fail the comparison.
        ASSERT_TRUE(gui::answer_file_dialog("Save", report));
        expect_report(file_bytes(report), 0, "");
        close(result);
    });
}

TEST(Results, SaveBeforeAnyCompareFails) {
    const Trees trees = make_trees("results-early");
    const std::string report = gui::fresh_directory("results-early-report") + "\\report.txt";
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        // Opens the result dialog straight after the lists are created, with no compare in
        // between.
        gui::press(main, IDC_DISPLAY_RESULT);
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" Was not compared yet !"});
        // The message fills a line of the list but does not count as a result.
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "0");
        // Selects the message line, so that the zoom is refused because of the line itself and not
        // for want of a selection.
        select_result(result, 0);
        gui::press(result, IDC_RESULT_ZOOM);
        EXPECT_EQ(gui::find_dialog("ZOOM", 300), nullptr) << "a message line has no record";

        gui::press(result, IDC_RESULT_SAVE);
        ASSERT_TRUE(gui::answer_file_dialog("Save", report));
        expect_box("Warrning | Could not save !/ Disk full or write protected | warning");
        // The directory was made fresh for this test, so a file at this path could only come from
        // the failed save, even an empty one.
        EXPECT_EQ(GetFileAttributesA(report.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing was created";
        // A cancelled file dialog writes nothing and says nothing.
        gui::press(result, IDC_RESULT_SAVE);
        ASSERT_TRUE(gui::cancel_file_dialog("Save"));
        // The save just before failed with a box in this same state, so silence here shows that
        // cancelling ends the command before a save is tried.
        EXPECT_TRUE(gui::no_message_box());
        close(result);
    });
}

}  // namespace
