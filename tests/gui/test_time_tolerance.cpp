// The compare's time tolerance in "Data Manager Option's Setup" (menu
// "&Qartel options"): the window and the daylight-saving box are stored in
// tarvik.ini and applied by the next compare, so that the result dialog
// shows files 2 s and 3,600 s apart as equal in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "settings_file.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

// Checks that the time tolerance set in the options dialog decides which file pairs a compare
// reports. The test sets window and box through the dialog, compares, and holds the result list
// against three pairs whose times differ by 2, 3,600 and 5 seconds. Both lists must be created
// before the first compare; after that the tolerance changes between compares without a new scan.
// A second main dialog then shows that the setting is taken from the file.
class TimeTolerance : public gui::SettingsFileTest {
protected:
    std::string stored(const char *key) const { return stored_in("Compare", key); }
    // Sets both controls on each call, so nothing carries over from an earlier one; passing false
    // clears the box.
    static void set_tolerance(HWND main, const std::string &window, bool ignore_dst) {
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        gui::set_text(options, IDC_TIME_WINDOW, window);
        gui::set_checked(options, IDC_IGNORE_DST, ignore_dst);
        gui::press(options, IDOK);
        ASSERT_TRUE(gui::wait_destroyed(options));
    }
    // Compares the two lists and answers the result dialog's lines.
    static Lines compared(HWND main) {
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        EXPECT_NE(result, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, hence EXPECT_NE and this
        // return. The empty answer also fails the caller's comparison, since each expected list
        // has at least one line.
        if (!result) return {};
        show_only(result, "TSRNDC");
        // Copied before the dialog is closed, because the list box goes with its window.
        const Lines lines = gui::list_lines(result, IDC_RESULT_LIST);
        gui::press(result, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(result));
        // The caller may open the options or compare again at once, so this compare has to be
        // reported as finished first.
        EXPECT_TRUE(gui::wait_until([&] { return gui::status_text(main, 1) == "Comparing Done!"; }));
        return lines;
    }
};

// fat.txt 2 s apart, dst.txt 3,600 s apart, far.txt 5 s apart.
Trees tolerance_trees() {
    Trees trees{gui::fresh_directory("tolerance-m"), gui::fresh_directory("tolerance-s")};
    // Both files of a pair have the same content, so only the time can set them apart, which is
    // why the expected lines carry a lone T.
    const bool ok = write_file_at(trees.master + "\\fat.txt", "fat", kWritten) &&
                    write_file_at(trees.slave + "\\fat.txt", "fat", kWritten + 2) &&
                    write_file_at(trees.master + "\\dst.txt", "dst", kWritten) &&
                    write_file_at(trees.slave + "\\dst.txt", "dst", kWritten + 3600) &&
                    write_file_at(trees.master + "\\far.txt", "far", kWritten) &&
                    write_file_at(trees.slave + "\\far.txt", "far", kWritten + 5);
    EXPECT_TRUE(ok);
    return trees;
}

TEST_F(TimeTolerance, StoredInTheSettingsFileAndAppliedByTheCompare) {
    const Trees trees = tolerance_trees();
    // The lists are compared whole, so the order of the lines and the upper-case names count too.
    const Lines every = {"DST.TXT\t-T----", "FAR.TXT\t-T----", "FAT.TXT\t-T----"};
    gui::run_main_dialog([&](HWND main) {
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        const std::vector<std::string> labels = gui::child_texts(options, "Static");
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Time window / seconds:"), labels.end());
        EXPECT_EQ(gui::text(options, IDC_TIME_WINDOW), "0") << "the exact test until told";
        EXPECT_FALSE(gui::checked(options, IDC_IGNORE_DST));
        EXPECT_EQ(gui::text(options, IDC_INITIAL_TABLE_SIZE), "5000") << "the table sizes stay as they were";
        gui::press(options, IDCANCEL);
        ASSERT_TRUE(gui::wait_destroyed(options));

        // The two trees have different roots, so full paths would pair nothing. This comes before
        // the lists are created.
        use_relative_paths(main);
        create_list(main, gui::Side::Master, trees.master, 3);
        create_list(main, gui::Side::Slave, trees.slave, 3);
        EXPECT_EQ(compared(main), every);

        set_tolerance(main, "2", true);
        EXPECT_EQ(stored("TimeWindow"), "2");
        EXPECT_EQ(stored("IgnoreDST"), "1");
        // FAT differs by 2, which a window of 2 still covers, so the limit is inclusive. DST
        // differs by exactly 3,600 and is covered by the box; FAR, at 5, is covered by neither.
        EXPECT_EQ(compared(main), Lines{"FAR.TXT\t-T----"});

        set_tolerance(main, "2", false);
        // Without the box 3,600 is far beyond the window and DST returns, while FAT stays equal.
        EXPECT_EQ(compared(main), (Lines{"DST.TXT\t-T----", "FAR.TXT\t-T----"}));
        // The call before stored a cleared box; this puts back the values that the next main
        // dialog must find.
        set_tolerance(main, "2", true);
    });
    // A new main dialog reads the setting at its start.
    gui::run_main_dialog([&](HWND main) {
        use_relative_paths(main);
        create_list(main, gui::Side::Master, trees.master, 3);
        create_list(main, gui::Side::Slave, trees.slave, 3);
        // Compared before the options dialog is opened, so the tolerance cannot have come from
        // opening it.
        EXPECT_EQ(compared(main), Lines{"FAR.TXT\t-T----"});
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(gui::text(options, IDC_TIME_WINDOW), "2");
        EXPECT_TRUE(gui::checked(options, IDC_IGNORE_DST));
        gui::press(options, IDCANCEL);
        ASSERT_TRUE(gui::wait_destroyed(options));
    });
}

}  // namespace
