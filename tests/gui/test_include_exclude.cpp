// The "Include/Exclude dialog" ("&Scan options") and the filter base file
// FOLVANE.MBF it writes into the comparer's start-up directory.
//
// The base is opened once per process, in the directory current when the
// main dialog first opens, and then lives as long as the process.  So every
// scenario runs in a process of its own: the tests IncludeExclude.* start
// this program again in a fresh directory with one of the scenarios
// IncludeExcludeProcess.DISABLED_* (which the ordinary run leaves out), and
// the other scenarios of this program never meet a filter.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "driver.h"
#include "held_tree.h"
#include "main_dialog_session.h"
#include "one_member_base.h"
#include "qrt32.h"

namespace {

using gui::add_line;
using gui::stored;

const char kFilterCaption[] = "Include/Exclude dialog";

// ---- In the parent: one scenario, one process ---------------------------------------

std::string this_program() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// Runs IncludeExcludeProcess.DISABLED_<scenario> in a new process started in
// directory; answers its exit code, 0 when the scenario ran and passed.
DWORD run_scenario(const std::string &scenario, const std::string &directory) {
    std::string report = directory + "\\scenario-" + scenario + ".xml";
    std::string command = "\"" + this_program() + "\" --gtest_also_run_disabled_tests --gtest_output=xml:\"" +
                          report + "\" --gtest_filter=IncludeExcludeProcess.DISABLED_" + scenario;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                        &process))
        return static_cast<DWORD>(-1);
    DWORD code = gui::wait_for_exit(process, 120000);
    // A misspelt name would run nothing and pass.
    if (code == 0 && gui::read_file(report).find("<testsuites tests=\"1\"") == std::string::npos) return static_cast<DWORD>(-3);
    return code;
}

bool exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(IncludeExclude, AFirstRunStoresTheListsAndANewProcessFindsThemAgain) {
    std::string start = gui::fresh_directory("filters-first-run");
    EXPECT_EQ(run_scenario("FirstRunStoresTheLists", start), 0u);
    EXPECT_EQ(IsMFPFile((start + "\\FOLVANE.MBF").c_str()), 1);
    EXPECT_EQ(run_scenario("TheListsAreBackAndApply", start), 0u);
}

TEST(IncludeExclude, BrowseAppendsTheChosenDirectory) {
    std::string start = gui::fresh_directory("filters-browse");
    EXPECT_EQ(run_scenario("BrowseAppendsTheChosenDirectory", start), 0u);
    EXPECT_FALSE(exists(start + "\\FOLVANE.MBF"));  // cancelled: nothing made
}

TEST(IncludeExclude, RefusedWhileAScanRuns) {
    std::string start = gui::fresh_directory("filters-refused");
    EXPECT_EQ(run_scenario("RefusedWhileAScanRuns", start), 0u);
}

TEST(IncludeExclude, AFailedSaveIsReportedAndTheListsStillApply) {
    std::string start = gui::fresh_directory("filters-read-only");
    EXPECT_EQ(run_scenario("AFailedSaveIsReported", start), 0u);
    SetFileAttributesA((start + "\\FOLVANE.MBF").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IncludeExclude, LinesTooLongAreLeftOutWithABox) {
    std::string start = gui::fresh_directory("filters-too-long");
    EXPECT_EQ(run_scenario("LinesTooLongAreLeftOut", start), 0u);
}

TEST(IncludeExclude, AnEmptiedIncludeListIsAskedAboutAndTheCountsSayIt) {
    std::string start = gui::fresh_directory("filters-empty-include");
    EXPECT_EQ(run_scenario("AnEmptiedIncludeListIsAskedAbout", start), 0u);
}

TEST(IncludeExclude, ADriveRootAmongTheExcludedDirectoriesIsAskedAbout) {
    std::string start = gui::fresh_directory("filters-drive-root");
    EXPECT_EQ(run_scenario("ADriveRootIsAskedAbout", start), 0u);
}

TEST(IncludeExclude, ABaseFileOfOneMebibyteIsReportedOnceByName) {
    std::string start = gui::fresh_directory("filters-too-large");
    EXPECT_EQ(run_scenario("ABaseFileOfOneMebibyteIsReportedOnce", start), 0u);
}

// ---- In the child: the scenarios ------------------------------------------------------

std::string start_directory() {
    char path[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}

std::string base_file() { return start_directory() + "\\FOLVANE.MBF"; }

// Opens the dialog from the main dialog's menu; null when it did not open.
HWND open_filters(HWND main) {
    gui::menu(main, IDM_SCAN_OPTIONS);
    return gui::find_dialog(kFilterCaption);
}

struct Lists {
    std::string directories, excluded, included;
};

Lists shown(HWND filters) {
    return {gui::text(filters, IDC_EXCLUDED_DIRECTORIES), gui::text(filters, IDC_EXCLUDED_FILES),
            gui::text(filters, IDC_INCLUDED_FILES)};
}

void close_with(HWND filters, int button) {
    gui::press(filters, button);
    ASSERT_TRUE(gui::wait_destroyed(filters));
}

void enter(HWND main, const Lists &lists) {
    HWND filters = open_filters(main);
    ASSERT_NE(filters, nullptr);
    gui::set_text(filters, IDC_EXCLUDED_DIRECTORIES, lists.directories);
    gui::set_text(filters, IDC_EXCLUDED_FILES, lists.excluded);
    gui::set_text(filters, IDC_INCLUDED_FILES, lists.included);
    close_with(filters, IDOK);
}

// A tree whose files the lists below take or leave.
std::string fixture_tree() {
    std::string root = start_directory() + "\\tree";
    for (const char *dir : {"", "\\TEMP", "\\TEMP\\old", "\\temporary", "\\sub", "\\sub\\cache", "\\cachedir"})
        CreateDirectoryA((root + dir).c_str(), nullptr);
    for (const char *file : {"\\keep.cpp", "\\notes.txt", "\\data.dat", "\\drop.bak", "\\drop.bakup", "\\readme.txt",
                             "\\TEMP\\a.cpp", "\\TEMP\\old\\b.cpp", "\\temporary\\c.cpp", "\\sub\\cache\\d.cpp",
                             "\\cachedir\\e.cpp"})
        gui::write_file(root + file, 1);
    return root;
}

// The lists as typed: a directory without its trailing backslash, one
// without any, an empty line among the patterns, lower case.
Lists typed_lists(const std::string &root) {
    return {root + "\\temp\r\ncache\r\n", "*.bak\r\n\r\nreadme\r\n", "*.cpp\r\n*.txt"};
}

// The master list after a scan of root, which must take `files` files.
std::vector<std::string> scanned(HWND main, const std::string &root, int files) {
    SendDlgItemMessageA(main, IDC_MASTER_LIST, LB_RESETCONTENT, 0, 0);
    add_line(main, IDC_MASTER_LIST, root);
    gui::scan_list(main, gui::Side::Master, files);
    std::vector<std::string> lines = gui::list_lines(main, IDC_MASTER_LIST);
    gui::press(main, IDC_MASTER_RESET);
    return lines;
}

std::vector<std::string> kept_files(const std::string &root) {
    return {stored(root, "TEMPORARY\\C.CPP"), stored(root, "CACHEDIR\\E.CPP"), stored(root) + "KEEP.CPP",
            stored(root) + "NOTES.TXT"};
}

std::string face_name(HWND dialog) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA log{};
    if (!font || !GetObjectA(font, sizeof log, &log)) return "";
    return log.lfFaceName;
}

bool has(const std::vector<std::string> &texts, const std::string &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void expect_the_layout(HWND filters, HWND main) {
    EXPECT_EQ(GetWindow(filters, GW_OWNER), main);
    EXPECT_EQ(face_name(filters), "MS Sans Serif");
    std::vector<std::string> labels = gui::child_texts(filters, "Static");
    for (const char *label : {"Exclude Directories :", "Exclude files:", "Include files:", "*.bak\r\n*.tmp\r\n*.obj",
                              "*.*\r\n*.exe\r\n*.ini"})
        EXPECT_TRUE(has(labels, label)) << label;
    std::vector<std::string> buttons = gui::child_texts(filters, "Button");
    for (const char *button : {"Exclude", "Include", "&Brows..", "&OK", "&Cancel"})
        EXPECT_TRUE(has(buttons, button)) << button;
    EXPECT_EQ(gui::text(filters, IDC_FILTER_BROWSE), "&Brows..");
    for (int edit : {IDC_EXCLUDED_DIRECTORIES, IDC_EXCLUDED_FILES, IDC_INCLUDED_FILES})
        EXPECT_EQ(SendDlgItemMessageA(filters, edit, EM_GETLIMITTEXT, 0, 0), 63999) << edit;
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(filters, IDC_EXCLUDED_DIRECTORIES), GWL_STYLE) & ES_WANTRETURN);
    // Black text on light grey, the stock brush.
    HDC dc = GetDC(filters);
    LRESULT brush = SendMessageA(filters, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(filters));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(GetBkColor(dc), RGB(194, 194, 194));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    ReleaseDC(filters, dc);
}

TEST(IncludeExcludeProcess, DISABLED_FirstRunStoresTheLists) {
    std::string root = fixture_tree();
    gui::run_main_dialog([&](HWND main) {
        // Neither opening nor Cancel nor the close box makes a base.
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        expect_the_layout(filters, main);
        Lists empty = shown(filters);
        EXPECT_EQ(empty.directories + empty.excluded + empty.included, "");
        gui::set_text(filters, IDC_EXCLUDED_FILES, "*.cpp");
        close_with(filters, IDCANCEL);
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_FILES), "");
        gui::set_text(filters, IDC_EXCLUDED_FILES, "*.cpp");
        PostMessageA(filters, WM_CLOSE, 0, 0);
        ASSERT_TRUE(gui::wait_destroyed(filters));
        EXPECT_FALSE(exists(base_file()));
        scanned(main, root, 11);  // no base: every file

        enter(main, typed_lists(root));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(scanned(main, root, 4), kept_files(root));
    });
    // The file is a base container holding the three tables.
    ASSERT_EQ(IsMFPFile(base_file().c_str()), 1);
    const int32_t look = 90;
    ASSERT_EQ(OpenMBase(look, base_file().c_str(), TB_OPEN_READ), 0);
    for (const char *table : {"EXDIR", "EXFILE", "INCLFILE"}) EXPECT_EQ(IsTableInBase(look, "FOLVANE", table), 1) << table;
    EXPECT_EQ(GetNbRecs(look, "EXDIR"), 2);
    EXPECT_EQ(GetNbRecs(look, "EXFILE"), 2);
    EXPECT_EQ(GetNbRecs(look, "INCLFILE"), 2);
    CloseCursor(look);
}

TEST(IncludeExcludeProcess, DISABLED_TheListsAreBackAndApply) {
    std::string root = start_directory() + "\\tree";
    gui::run_main_dialog([&](HWND main) {
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        Lists lists = shown(filters);
        EXPECT_EQ(lists.directories, stored(root, "TEMP\\") + "\r\nCACHE\\\r\n");
        EXPECT_EQ(lists.excluded, "*.BAK\r\nREADME\r\n");
        EXPECT_EQ(lists.included, "*.CPP\r\n*.TXT\r\n");
        close_with(filters, IDCANCEL);
        EXPECT_EQ(scanned(main, root, 4), kept_files(root));
        // Emptied lists take every file again, from this scan on.
        enter(main, {"", "", "*.*"});
        scanned(main, root, 11);  // every file
    });
}

TEST(IncludeExcludeProcess, DISABLED_BrowseAppendsTheChosenDirectory) {
    std::string chosen = start_directory() + "\\Chosen";
    CreateDirectoryA(chosen.c_str(), nullptr);
    gui::run_main_dialog([&](HWND main) {
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::set_text(filters, IDC_EXCLUDED_DIRECTORIES, "C:\\typed");
        gui::press(filters, IDC_FILTER_BROWSE);
        ASSERT_TRUE(gui::choose_directory(chosen));
        // A line of its own, even after text without a line break.
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "C:\\typed\r\n" + chosen + "\\\r\n");
        gui::press(filters, IDC_FILTER_BROWSE);
        ASSERT_TRUE(gui::cancel_directory_chooser());
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "C:\\typed\r\n" + chosen + "\\\r\n");
        // A drive's root comes with one backslash.
        gui::press(filters, IDC_FILTER_BROWSE);
        ASSERT_TRUE(gui::choose_directory("C:\\"));
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "C:\\typed\r\n" + chosen + "\\\r\nC:\\\r\n");
        close_with(filters, IDCANCEL);
    });
}

TEST(IncludeExcludeProcess, DISABLED_RefusedWhileAScanRuns) {
    const gui::HeldTree held("filters-held", 2);
    gui::run_main_dialog([&](HWND main) {
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        add_line(main, IDC_MASTER_LIST, held.root());
        gui::press(main, IDC_MASTER_CREATE);
        ASSERT_TRUE(gui::enabled(main, IDC_ABORT_SCAN));
        gui::menu(main, IDM_SCAN_OPTIONS);
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), "Message | Please wait Working! | none");
        EXPECT_EQ(gui::find_dialog(kFilterCaption, 300), nullptr);
        // Once the scan has stopped the dialog opens again.
        ASSERT_TRUE(gui::abort_scan(main));
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        close_with(filters, IDCANCEL);
    });
}

TEST(IncludeExcludeProcess, DISABLED_AFailedSaveIsReported) {
    std::string root = fixture_tree();
    gui::run_main_dialog([&](HWND main) {
        enter(main, {"", "*.txt", ""});
        ASSERT_TRUE(exists(base_file()));
        ASSERT_TRUE(SetFileAttributesA(base_file().c_str(), FILE_ATTRIBUTE_READONLY));
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::set_text(filters, IDC_EXCLUDED_FILES, "*.cpp");
        gui::press(filters, IDOK);
        gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
        EXPECT_EQ(gui::seen(box), "Warrning | The filters could not be saved to the file\n" + base_file() +
                                      "\nThey apply until the comparer is closed. | warning");
        ASSERT_TRUE(gui::wait_destroyed(filters));
        // The new list is in force all the same, and shown.
        std::vector<std::string> lines = scanned(main, root, 5);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string &l) { return l.find(".CPP") != std::string::npos; }),
                  0);
        EXPECT_TRUE(has(lines, stored(root) + "NOTES.TXT"));
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_FILES), "*.CPP\r\n");
        close_with(filters, IDCANCEL);
    });
}

TEST(IncludeExcludeProcess, DISABLED_LinesTooLongAreLeftOut) {
    gui::run_main_dialog([&](HWND main) {
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::set_text(filters, IDC_EXCLUDED_DIRECTORIES, "\\" + std::string(300, 'd') + "\\\r\n\\kept\\\r\nC:");
        gui::set_text(filters, IDC_EXCLUDED_FILES, std::string(130, 'n') + ".txt\r\n*.obj\r\nx." + std::string(70, 'e'));
        gui::press(filters, IDOK);
        gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
        EXPECT_EQ(gui::seen(box),
                  "Warrning | 4 lines were left out of the filters:\n"
                  "- directories longer than 255 characters: 1\n"
                  "- patterns with a name longer than 127 or an extension longer than 63 characters: 2\n"
                  "- directory lines naming no directory (a drive alone): 1 | information");
        ASSERT_TRUE(gui::wait_destroyed(filters));
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        Lists lists = shown(filters);
        EXPECT_EQ(lists.directories, "\\KEPT\\\r\n");
        EXPECT_EQ(lists.excluded, "*.OBJ\r\n");
        EXPECT_EQ(lists.included, "*.*\r\n");  // a new base's include list takes every file
        close_with(filters, IDCANCEL);
    });
}

// ---- The boxes that say what the filters will do ---------------------------------

const char kEmptyIncludeQuestion[] =
    "The include list is empty: no file will be scanned.\n\n"
    "Yes: store *.* (every file) in its place.\nNo: keep the empty list.";
const char kEmptyIncludeNote[] = "\r\nThe include list of the scan options is empty: no file was taken.";

// Scans root into the master list and answers the counts box; what it said.
std::string counts_box(HWND main, const std::string &root) {
    SendDlgItemMessageA(main, IDC_MASTER_LIST, LB_RESETCONTENT, 0, 0);
    add_line(main, IDC_MASTER_LIST, root);
    gui::press(main, IDC_MASTER_CREATE);
    gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
    // The scan has ended once its list shows the files (none, or some).
    gui::wait_until([&] { return !has(gui::list_lines(main, IDC_MASTER_LIST), root); });
    gui::press(main, IDC_MASTER_RESET);
    return gui::seen(box);
}

TEST(IncludeExcludeProcess, DISABLED_AnEmptiedIncludeListIsAskedAbout) {
    std::string root = fixture_tree();
    gui::run_main_dialog([&](HWND main) {
        // A new base with an empty include list gets *.*: no question.
        enter(main, {"", "", ""});
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(counts_box(main, root), "Message | 1 Directory and 11 Files were scanned | information");

        // Emptied in an existing base, blanks only: asked, and kept empty.
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::set_text(filters, IDC_INCLUDED_FILES, " \t\r\n");
        gui::press(filters, IDOK);
        gui::MessageBoxInfo box = gui::answer_next_box(IDNO);
        EXPECT_EQ(gui::seen(box), std::string("Warrning | ") + kEmptyIncludeQuestion + " | question");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
        ASSERT_TRUE(gui::wait_destroyed(filters));
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_INCLUDED_FILES), "");
        close_with(filters, IDCANCEL);
        EXPECT_EQ(counts_box(main, root),
                  std::string("Message | 1 Directory and 0 Files were scanned") + kEmptyIncludeNote + " | information");

        // Asked again, and *.* stored in its place.
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::press(filters, IDOK);
        EXPECT_EQ(gui::answer_next_box(IDYES).text, kEmptyIncludeQuestion);
        ASSERT_TRUE(gui::wait_destroyed(filters));
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_INCLUDED_FILES), "*.*\r\n");
        close_with(filters, IDCANCEL);
        EXPECT_EQ(counts_box(main, root), "Message | 1 Directory and 11 Files were scanned | information");
    });
}

const char kDriveRootQuestion[] =
    "The excluded directories hold the root of a drive (C:\\): it leaves out every file on every drive.\n\n"
    "Yes: keep it in the list.\nNo: take it out of the list.";

TEST(IncludeExcludeProcess, DISABLED_ADriveRootIsAskedAbout) {
    gui::run_main_dialog([&](HWND main) {
        // Taken out: the other lines are stored.
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        gui::set_text(filters, IDC_EXCLUDED_DIRECTORIES, "c:\\ \r\n\\kept\\\r\n");
        gui::press(filters, IDOK);
        gui::MessageBoxInfo box = gui::answer_next_box(IDNO);
        EXPECT_EQ(gui::seen(box), std::string("Warrning | ") + kDriveRootQuestion + " | question");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
        ASSERT_TRUE(gui::wait_destroyed(filters));
        EXPECT_TRUE(gui::no_message_box());
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "\\KEPT\\\r\n");

        // Kept: stored as the lone backslash that every directory holds.
        gui::press(filters, IDC_FILTER_BROWSE);
        ASSERT_TRUE(gui::choose_directory("C:\\"));
        gui::press(filters, IDOK);
        EXPECT_EQ(gui::answer_next_box(IDYES).text, kDriveRootQuestion);
        ASSERT_TRUE(gui::wait_destroyed(filters));
        filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "\\KEPT\\\r\n\\\r\n");
        close_with(filters, IDCANCEL);
    });
}

TEST(IncludeExcludeProcess, DISABLED_ABaseFileOfOneMebibyteIsReportedOnce) {
    // A sound base container, made too large for the engine to load.
    std::vector<uint8_t> directory(256, 0);
    std::memcpy(directory.data(), "\\TEMP\\", 6);
    gui::write_one_member_base(41, start_directory(), base_file(),
                               {"FOLVANE", "EXDIR", {{"szDir", "CSTRING256"}}, 0, 0, {directory}});
    ASSERT_EQ(IsMFPFile(base_file().c_str()), 1);
    {
        std::fstream file(base_file(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(1048576 - 1);
        file.put('\0');
    }
    ASSERT_EQ(IsMFPFile(base_file().c_str()), 1);
    gui::run_main_dialog([&](HWND main) {
        gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
        EXPECT_EQ(gui::seen(box), "ERROR !! | No More Memory Avaible to load datas\n" + base_file() +
                                      "\nIts filters do not apply: every file is scanned. | error");
        // The filters dialog shows no list.
        HWND filters = open_filters(main);
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(gui::text(filters, IDC_EXCLUDED_DIRECTORIES), "");
        close_with(filters, IDCANCEL);
    });
    // The next opening of the main dialog in this process tries the file
    // again, and says nothing.
    gui::run_main_dialog([&](HWND main) {
        gui::sync(main);
        EXPECT_TRUE(gui::no_message_box());
    });
}

}  // namespace
