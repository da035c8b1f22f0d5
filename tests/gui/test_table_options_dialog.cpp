// The settings dialog "Data Manager Option's Setup" (menu "&Qartel options"):
// what it shows, what it writes to tarvik.ini in the Windows directory, and
// its range rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "qrt32.h"
#include "settings_file.h"

namespace {

// Drives the settings dialog through its controls and holds what it shows against section QRT32 of
// the settings file at ini_. The tests run the main dialog with a callback of steps, open the
// options dialog from it, leave it by a button or by closing it, and wait until its window is gone
// before they read the file. Some put text into the file first, to see how the dialog shows and
// rewrites it. The cancel test also scans a folder, because the settings in use could change even
// when the file does not.
class TableOptionsDialog : public gui::SettingsFileTest {
protected:
    std::string stored(const char *key) const { return stored_in("QRT32", key); }
    // Writes past the dialog, so that text which OK would replace, such as "123abc", can stand in
    // the file before the dialog opens.
    void store(const char *key, const char *value) const {
        WritePrivateProfileStringA("QRT32", key, value, ini_.c_str());
    }
    bool file_exists() const { return GetFileAttributesA(ini_.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // Sets both entries and leaves the dialog with the given button.
    static void enter(HWND main, const std::string &size, const std::string &growth, int button) {
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        gui::set_text(options, IDC_INITIAL_TABLE_SIZE, size);
        gui::set_text(options, IDC_TABLE_GROWTH, growth);
        gui::press(options, button);
        // Callers read the file next, so the dialog must have ended first. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(gui::wait_destroyed(options));
    }
};

TEST_F(TableOptionsDialog, WithoutAFileShowsTheDefaultsAndOkWritesThem) {
    gui::run_main_dialog([&](HWND main) {
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(GetWindow(options, GW_OWNER), main);
        std::vector<std::string> labels = gui::child_texts(options, "Static");
        // std::find compares whole strings, so spelling and blanks here must match the dialog's
        // text exactly.
        for (const char *label :
             {"Initial table size / records:", "(Initial size of tables in records)",
              "Table growth / records:",
              "(Number of records the table grows automaticaly when full )"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
        EXPECT_EQ(gui::text(options, IDOK), "OK");
        EXPECT_EQ(gui::text(options, IDCANCEL), "Cancel");
        EXPECT_EQ(gui::text(options, IDC_INITIAL_TABLE_SIZE), "5000");
        EXPECT_EQ(gui::text(options, IDC_TABLE_GROWTH), "100");
        // Checked before OK is pressed: showing the defaults must not create the file, so its
        // existence afterwards is the work of OK.
        EXPECT_FALSE(file_exists());
        gui::press(options, IDOK);
        ASSERT_TRUE(gui::wait_destroyed(options));
    });
    EXPECT_TRUE(file_exists()) << ini_;
    EXPECT_EQ(stored("MaxRecords"), "5000");
    EXPECT_EQ(stored("Growth"), "100");
}

TEST_F(TableOptionsDialog, OkStoresTheEntriesByTheRangeRules) {
    // The stored columns hold the text expected in the file: " 7" comes back as "7" without its
    // blank, and "5x" gives 5000, not the 5 it begins with.
    struct {
        const char *size, *growth;
        const char *stored_size, *stored_growth;
    } cases[] = {
        {"300", "0", "300", "0"},             // 0 is a value like any other
        {"65535", " 7", "65535", "7"},        // the largest (beyond it: refused, test_telling.cpp)
        {"", "abc", "5000", "100"},           // no number: the field's default
        {"5x", "12x", "5000", "100"},
    };
    // The rows share one main dialog and one file, so each starts from what the row before stored.
    // Row two leaves 65535 and 7, yet row three must give 5000 and 100: the fallback is the fixed
    // default, not the previous value.
    gui::run_main_dialog([&](HWND main) {
        for (const auto &c : cases) {
            enter(main, c.size, c.growth, IDOK);
            EXPECT_EQ(stored("MaxRecords"), c.stored_size) << c.size;
            EXPECT_EQ(stored("Growth"), c.stored_growth) << c.growth;
            // Opened again, the dialog shows what was stored.
            HWND options = open_options(main);
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(gui::text(options, IDC_INITIAL_TABLE_SIZE), c.stored_size);
            EXPECT_EQ(gui::text(options, IDC_TABLE_GROWTH), c.stored_growth);
            // Cancel, so that this second look writes nothing that could hide what OK stored.
            gui::press(options, IDCANCEL);
            ASSERT_TRUE(gui::wait_destroyed(options));
        }
    });
}

TEST_F(TableOptionsDialog, DigitsFollowedByLettersShowAsReadAndStoreTheDefaults) {
    store("MaxRecords", "123abc");
    store("Growth", "50 records");
    gui::run_main_dialog([&](HWND main) {
        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(gui::text(options, IDC_INITIAL_TABLE_SIZE), "123abc");
        EXPECT_EQ(gui::text(options, IDC_TABLE_GROWTH), "50 records");
        gui::press(options, IDOK);  // unchanged: not whole numbers
        ASSERT_TRUE(gui::wait_destroyed(options));
    });
    // OK rewrites both entries even when nothing was edited, and the leading digits are not kept:
    // "123abc" becomes 5000, not 123.
    EXPECT_EQ(stored("MaxRecords"), "5000");
    EXPECT_EQ(stored("Growth"), "100");
}

TEST_F(TableOptionsDialog, CancelAndTheCloseBoxStoreNothing) {
    store("MaxRecords", "300");
    store("Growth", "20");
    gui::run_main_dialog([&](HWND main) {
        // The typed 1 and 2 differ from the stored 300 and 20, so a write by Cancel would show.
        enter(main, "1", "2", IDCANCEL);
        EXPECT_EQ(stored("MaxRecords"), "300");
        EXPECT_EQ(stored("Growth"), "20");

        HWND options = open_options(main);
        ASSERT_NE(options, nullptr);
        gui::set_text(options, IDC_INITIAL_TABLE_SIZE, "9");
        PostMessageA(options, WM_CLOSE, 0, 0);
        ASSERT_TRUE(gui::wait_destroyed(options));
        EXPECT_EQ(stored("MaxRecords"), "300");

        // The running settings were not touched either: a scan now makes its
        // table with the stored size and growth, not with the 9 typed.
        const std::string tree = gui::fresh_directory("options-untouched");
        gui::write_file(tree + "\\one.txt", 1);
        gui::add_line(main, IDC_MASTER_LIST, tree);
        gui::scan_list(main, gui::Side::Master, 1);
        const TableInfo *scanned = GetTableInfo(10, "MASTER");
        ASSERT_NE(scanned, nullptr);
        // The tree holds a single file, so the table has no need to grow and its capacity is still
        // the initial size.
        EXPECT_EQ(scanned->capacity, 300);
        EXPECT_EQ(scanned->growth, 20);
    });
}

}  // namespace
