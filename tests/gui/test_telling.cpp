// What the main dialog tells the user around its answers: a side that was not
// scanned, a compare that pairs nothing, list lines typed with a trailing
// backslash, refused settings and dates, where the file dialogs start and
// what they add to a name, and the folder the directory chooser takes.
#include <windows.h>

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

bool file_exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Creates one side's list and answers its counts box; answers that box.
gui::MessageBoxInfo create_side(HWND main, bool master, const std::string &line) {
    gui::add_line(main, master ? IDC_MASTER_LIST : IDC_SLAVE_LIST, line);
    gui::press(main, master ? IDC_MASTER_CREATE : IDC_SLAVE_CREATE);
    return gui::answer_next_box(IDOK);
}

void wait_scan_end(HWND main, bool master) {
    const int create = master ? IDC_MASTER_CREATE : IDC_SLAVE_CREATE;
    EXPECT_TRUE(gui::wait_until([&] { return !gui::enabled(main, IDC_ABORT_SCAN) && !gui::enabled(main, create) &&
                                             gui::no_message_box(); }));
    gui::sync(main);
}

TEST(Telling, AMissingSlaveFolderIsNamedAndNothingReadsAsNoDifference) {
    const Trees trees = make_trees("tell-missing");
    const std::string gone = gui::fresh_directory("tell-missing-gone");
    RemoveDirectoryA(gone.c_str());
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, trees.master, 6);
        gui::MessageBoxInfo counts = create_side(main, false, gone);
        EXPECT_EQ(gui::seen(counts), "Message | 1 Directory and 0 Files were scanned | information");
        gui::MessageBoxInfo why = gui::answer_next_box(IDOK);
        EXPECT_EQ(why.caption, "Warrning");
        EXPECT_TRUE(contains(why.text, gone)) << why.text;
        EXPECT_TRUE(contains(why.text, "does not exist")) << why.text;
        wait_scan_end(main, false);

        gui::press(main, IDC_COMPARE);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)),
                  "Message | Master or Slave Empty \r\nNO  - files were compared  | information");
        EXPECT_TRUE(gui::wait_until([&] { return gui::status_text(main, 1) == "Comparing Done!"; }));
        EXPECT_EQ(gui::find_dialog("Result", 1000), nullptr) << "nothing was compared: no result to show";
        gui::press(main, IDC_DISPLAY_RESULT);
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" Was not compared yet !"});
        gui::press(result, IDC_EXIT);
    });
}

// With the defaults (full paths, "Check full path") two roots pair nothing:
// a box says why and what to do.  Where one file pairs, no such box.
TEST(Telling, AFirstCompareUnderDifferentRootsSaysWhatToDo) {
    const Trees trees = make_trees("tell-roots");
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, trees.master, 6);
        create_list(main, gui::Side::Slave, trees.slave, 6);
        gui::press(main, IDC_COMPARE);
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Message");  // the timing box
        gui::MessageBoxInfo hint = gui::answer_next_box(IDOK);
        EXPECT_EQ(hint.caption, "Warrning");
        for (const char *part : {"full path", "Reset", "\"Use relative path\"", "Add", "Create"})
            EXPECT_TRUE(contains(hint.text, part)) << part << " in " << hint.text;
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::text(result, IDC_RESULT_COUNT), "12");
        gui::press(result, IDC_EXIT);
    });
    gui::run_main_dialog([&](HWND main) {
        use_relative_paths(main);
        create_list(main, gui::Side::Master, trees.master, 6);
        create_list(main, gui::Side::Slave, trees.slave, 6);
        gui::press(main, IDC_COMPARE);
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Message");
        HWND result = gui::find_dialog("Result");
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(gui::no_message_box()) << "files paired: nothing more to say";
        gui::press(result, IDC_EXIT);
    });
}

// "C:\DATA\" and "C:\DATA" give the same records, so the tree compared
// with itself so typed shows no difference.
TEST(Telling, ATrailingBackslashOnAListLineChangesNothing) {
    const Trees trees = make_trees("tell-slash");
    gui::run_main_dialog([&](HWND main) {
        use_relative_paths(main);
        create_list(main, gui::Side::Master, trees.master + "\\", 6);
        create_list(main, gui::Side::Slave, trees.master, 6);
        const Lines master = gui::list_lines(main, IDC_MASTER_LIST);
        EXPECT_EQ(master, gui::list_lines(main, IDC_SLAVE_LIST));
        EXPECT_NE(std::find(master.begin(), master.end(), "\\SUB\\MOVED.TXT"), master.end())
            << ::testing::PrintToString(master);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(gui::list_lines(result, IDC_RESULT_LIST), Lines{" No difference were found !"});
        gui::press(result, IDC_EXIT);
    });
}

class TellingSettings : public gui::SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        WritePrivateProfileStringA("QRT32", "MaxRecords", "6000", ini_.c_str());
        WritePrivateProfileStringA("QRT32", "Growth", "200", ini_.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini_.c_str());
        before_ = gui::read_file(ini_);
    }
    std::string before_;
};

// A number the setting cannot hold (or a time window that is no whole number
// of seconds) is refused, named with its field and the range, and nothing is
// stored; the dialog stays open to mend it.
TEST_F(TellingSettings, ANumberOutOfRangeIsRefusedAndNothingStored) {
    const struct {
        const char *size, *growth, *window, *field, *range;
    } cases[] = {
        {"70000", "100", "0", "Initial table size", "0 to 65535"},
        {"5000", "65536", "0", "Table growth", "0 to 65535"},
        {"-1", "100", "0", "Initial table size", "0 to 65535"},
        {"4294967296", "100", "0", "Initial table size", "0 to 65535"},
        {"5000", "100", "2s", "Time window", "0 to 4294967295"},
    };
    gui::run_main_dialog([&](HWND main) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.size) + " / " + c.growth + " / " + c.window);
            HWND options = open_options(main);
            ASSERT_NE(options, nullptr);
            gui::set_text(options, IDC_INITIAL_TABLE_SIZE, c.size);
            gui::set_text(options, IDC_TABLE_GROWTH, c.growth);
            gui::set_text(options, IDC_TIME_WINDOW, c.window);
            gui::press(options, IDOK);
            gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
            EXPECT_EQ(box.caption, "Warrning");
            EXPECT_TRUE(contains(box.text, c.field)) << box.text;
            EXPECT_TRUE(contains(box.text, c.range)) << box.text;
            EXPECT_TRUE(IsWindow(options)) << "the dialog stays open";
            gui::press(options, IDCANCEL);
            ASSERT_TRUE(gui::wait_destroyed(options));
            EXPECT_EQ(gui::read_file(ini_), before_) << "tarvik.ini unchanged";
        }
    });
}

HWND scan_and_open_usage(HWND main, const std::string &root) {
    create_side(main, true, root);
    EXPECT_TRUE(gui::wait_until([&] { return !gui::enabled(main, IDC_ABORT_SCAN) && gui::enabled(main, IDC_FILE_USAGE); }));
    gui::press(main, IDC_FILE_USAGE);
    return gui::find_dialog("File Usage ");
}

// A date that does not exist is refused, not turned into another one.
TEST(Telling, ADateThatDoesNotExistIsRefused) {
    const Trees trees = make_trees("tell-date");
    gui::run_main_dialog([&](HWND main) {
        HWND usage = scan_and_open_usage(main, trees.master);
        ASSERT_NE(usage, nullptr);
        const struct {
            const char *day, *month, *year;
        } dates[] = {{"31", "02", "2010"}, {"29", "2", "2011"}, {"0", "3", "2021"}, {"1", "13", "2021"}};
        for (const auto &d : dates) {
            SCOPED_TRACE(std::string(d.day) + "/" + d.month + "/" + d.year);
            gui::set_text(usage, IDC_USAGE_DAY, d.day);
            gui::set_text(usage, IDC_USAGE_MONTH, d.month);
            gui::set_text(usage, IDC_USAGE_YEAR, d.year);
            gui::press(usage, IDC_USAGE_SEARCH);
            EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Warning | Invalid date | none");
            EXPECT_TRUE(gui::no_message_box()) << "no search ran";
            EXPECT_EQ(gui::text(usage, IDC_USAGE_DAY), d.day) << "the fields as typed";
            EXPECT_EQ(gui::text(usage, IDC_USAGE_MONTH), d.month);
        }
        // 29 February of a leap year is a date.
        gui::set_text(usage, IDC_USAGE_DAY, "29");
        gui::set_text(usage, IDC_USAGE_MONTH, "2");
        gui::set_text(usage, IDC_USAGE_YEAR, "2012");
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Message");
    });
}

// The file dialogs start where the last file dialog was left, not where the
// directory chooser went; a name typed without an extension gets ".db" (a
// list) or ".txt" (a report), one with an extension is kept.
TEST(Telling, FileDialogsStartInTheirOwnFolderAndAddTheExtension) {
    const Trees trees = make_trees("tell-files");
    const std::string saves = gui::fresh_directory("tell-files-saves");
    gui::run_main_dialog([&](HWND main) {
        create_list(main, gui::Side::Master, trees.master, 6);
        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", saves + "\\first.db"));
        ASSERT_TRUE(file_exists(saves + "\\first.db"));

        // The chooser goes into the slave tree.
        gui::press(main, IDC_SLAVE_ADD);
        ASSERT_TRUE(gui::choose_directory(trees.slave));

        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", "april"));
        EXPECT_TRUE(file_exists(saves + "\\april.db"));
        EXPECT_FALSE(file_exists(trees.slave + "\\april.db"));
        EXPECT_FALSE(file_exists(trees.slave + "\\april"));

        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", "may.lst"));
        EXPECT_TRUE(file_exists(saves + "\\may.lst"));
        EXPECT_FALSE(file_exists(saves + "\\may.lst.db"));

        gui::press(main, IDC_FILE_USAGE);
        HWND usage = gui::find_dialog("File Usage ");
        ASSERT_NE(usage, nullptr);
        gui::press(usage, IDC_USAGE_SEARCH);
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Message");
        gui::press(usage, IDC_USAGE_SAVE_LIST);
        ASSERT_TRUE(gui::answer_file_dialog("Save", "usage"));
        EXPECT_TRUE(file_exists(saves + "\\usage.txt"));
        EXPECT_FALSE(file_exists(trees.slave + "\\usage.txt"));
        gui::press(usage, IDC_EXIT);
    });
}

// A folder highlighted in the chooser's directory list when OK is pressed
// is the folder taken; without a highlight, the folder shown.
TEST(Telling, TheChooserTakesTheHighlightedFolder) {
    const Trees trees = make_trees("tell-chooser");
    constexpr int kDirectoryList = 1121;
    gui::run_main_dialog([&](HWND main) {
        gui::press(main, IDC_MASTER_ADD);
        ASSERT_TRUE(gui::choose_directory(trees.master));
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), Lines{trees.master});

        gui::press(main, IDC_SLAVE_ADD);
        HWND chooser = gui::find_dialog("Directory select");
        ASSERT_NE(chooser, nullptr);
        const std::string entry = "[" + trees.master + "]";
        HWND list = GetDlgItem(chooser, kDirectoryList);
        SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(kDirectoryList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        gui::sync(chooser);
        // A click on "Sub": highlighted, not opened.
        LRESULT sub = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("[sub]"));
        ASSERT_NE(sub, LB_ERR) << ::testing::PrintToString(gui::list_lines(chooser, kDirectoryList));
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(sub), 0);
        PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(kDirectoryList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        gui::sync(chooser);
        PostMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDOK)));
        ASSERT_TRUE(gui::wait_destroyed(chooser));
        gui::sync(main);
        const Lines slave = gui::list_lines(main, IDC_SLAVE_LIST);
        ASSERT_EQ(slave.size(), 1u);
        EXPECT_EQ(lstrcmpiA(slave[0].c_str(), (trees.master + "\\Sub").c_str()), 0) << slave[0];
    });
}

}  // namespace
