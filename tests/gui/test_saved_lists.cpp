// Saving and loading the lists from the "&Master" and "&Slave" menus: a
// saved master list loaded on the slave side and compared with a new scan,
// a load without filling the list, the save warning, and loads of files that
// are no list, which keep the list on display.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "compare/list_file.h"
#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using gui::add_line;
using gui::stored;

using Lines = std::vector<std::string>;

const char *const kCouldNotLoad = "Warrning | Could not load !/ Not a list file or unreadable | warning";
const char *const kCouldNotSave = "Warrning | Could not save !/ Disk full or write protected | warning";

bool file_exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<char> read_bytes(const std::string &path) {
    std::vector<char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    CloseHandle(file);
    return bytes;
}

bool write_bytes(const std::string &path, const std::vector<char> &bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A sound table file of the result layout (6 fields, 406 bytes a record,
// no record): a table file, but no list.
std::vector<char> result_table_file() {
    struct Field {
        const char *name, *type;
    } fields[] = {{"SZFILENAME", "CSTRING128"}, {"SZPATH", "CSTRING256"}, {"WDIFFERENCE", "WORD"},
                  {"SZDIFF", "CSTRING16"},      {"WRECMASTER", "WORD"},   {"WRECSLAVE", "WORD"}};
    const size_t n = sizeof fields / sizeof fields[0];
    std::vector<char> bytes(151 + 42 * n, '\0');
    auto put16 = [&](size_t at, uint16_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    };
    put16(0, 106);                // version
    put16(4, 25);                 // growth
    std::memcpy(&bytes[8], "OUTPUT", 6);
    put16(112, static_cast<uint16_t>(n));
    put16(114, 406);              // record size
    std::memcpy(&bytes[128], "APPLICATION", 11);
    auto slot = [&](size_t at, const char *text) {
        bytes[at] = static_cast<char>(std::strlen(text));
        std::memcpy(&bytes[at + 1], text, std::strlen(text));
    };
    for (size_t i = 0; i < n; ++i) {
        slot(151 + 21 * i, fields[i].name);
        slot(151 + 21 * (n + i), fields[i].type);
    }
    return bytes;
}

// A tree of three files: two at the top, one below.
std::string three_files(const std::string &name) {
    std::string root = gui::fresh_directory(name);
    CreateDirectoryA((root + "\\Sub").c_str(), nullptr);
    gui::write_file(root + "\\a.txt", 10);
    gui::write_file(root + "\\b.txt", 20);
    gui::write_file(root + "\\Sub\\c.txt", 30);
    return root;
}

// Scans the directory into the master list, to the scan's end.
void scan_master(HWND main, const std::string &root, int files) {
    SendDlgItemMessageA(main, IDC_MASTER_LIST, LB_RESETCONTENT, 0, 0);
    add_line(main, IDC_MASTER_LIST, root);
    gui::scan_list(main, gui::Side::Master, files);
}

// The label of a saved or loaded list: the path, a blank and the file's
// creation time in the 24-character form.
void expect_file_label(HWND main, int label, const std::string &path) {
    std::string text = gui::text(main, label);
    EXPECT_EQ(text.substr(0, path.size() + 1), path + " ") << text;
    EXPECT_EQ(text.size(), path.size() + 1 + 24) << text;
}

// The result dialog's lines after a compare (the timing box answered).
Lines compare_results(HWND main) {
    gui::MessageBoxInfo timing;
    HWND result = compare_trees::compare(main, &timing);
    EXPECT_EQ(timing.caption, "Message");
    if (!result) return {"(no result dialog)"};
    Lines lines = gui::list_lines(result, IDC_RESULT_LIST);
    gui::press(result, IDC_EXIT);
    gui::wait_destroyed(result);
    return lines;
}

// Saved from the master side, the master reset, loaded on the slave side:
// a new master scan of the changed tree compares against the old state.
TEST(SavedLists, AMasterListLoadedOnTheSlaveSideComparesWithANewScan) {
    std::string root = three_files("lists-compare");
    std::string saved = gui::fresh_directory("lists-compare-files") + "\\before.db";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 3);
        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", saved));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_TRUE(file_exists(saved));
        expect_file_label(main, IDC_MASTER_LABEL, saved);

        gui::press(main, IDC_MASTER_RESET);
        gui::menu(main, IDM_SLAVE_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", saved));
        EXPECT_TRUE(gui::no_message_box());
        const std::string dir = stored(root);
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST),
                  (Lines{dir + "A.TXT", dir + "B.TXT", dir + "SUB\\C.TXT"}));
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "3");
        expect_file_label(main, IDC_SLAVE_LABEL, saved);
        EXPECT_FALSE(gui::enabled(main, IDC_SLAVE_ADD));
        EXPECT_FALSE(gui::enabled(main, IDC_SLAVE_CREATE));
        EXPECT_FALSE(gui::enabled(main, IDC_SEARCH_DUPLICATES));  // a slave load does not enable it

        // The tree changes: a.txt goes, b.txt grows, d.txt comes.
        DeleteFileA((root + "\\a.txt").c_str());
        gui::write_file(root + "\\b.txt", 25);
        gui::write_file(root + "\\d.txt", 40);
        scan_master(main, root, 3);
        ASSERT_TRUE(gui::enabled(main, IDC_COMPARE));
        Lines results = compare_results(main);
        ASSERT_EQ(results.size(), 3u) << ::testing::PrintToString(results);
        EXPECT_EQ(results[0].substr(0, 6), "B.TXT\t");
        EXPECT_EQ(results[0].substr(8, 1), "S");  // a size difference
        EXPECT_EQ(results[1], "D.TXT\t---R--");   // only in the new scan: removed from the old
        EXPECT_EQ(results[2], "A.TXT\t---N--");   // only in the old list
    });
}

// A master list saved as master.db, loaded on the slave side while the
// master list is still there (the file's stored name and base name are both
// the master's): it loads, and compares like a slave scan of the same tree.
TEST(SavedLists, MasterDbLoadsOnTheSlaveSideBesideTheMasterList) {
    std::string root = three_files("lists-master-db");
    std::string saved = gui::fresh_directory("lists-master-db-files") + "\\master.db";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 3);
        const Lines master_lines = gui::list_lines(main, IDC_MASTER_LIST);
        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", saved));
        ASSERT_TRUE(file_exists(saved));

        gui::menu(main, IDM_SLAVE_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", saved));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), master_lines);
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "3");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), master_lines);
        ASSERT_TRUE(gui::enabled(main, IDC_COMPARE));
        EXPECT_EQ(compare_results(main), (Lines{" No difference were found !"}));

        // The tree changes and is scanned again: the old state is the slave.
        gui::press(main, IDC_MASTER_RESET);
        DeleteFileA((root + "\\a.txt").c_str());
        gui::write_file(root + "\\d.txt", 40);
        scan_master(main, root, 3);
        EXPECT_EQ(compare_results(main), (Lines{"D.TXT\t---R--", "A.TXT\t---N--"}));
    });
}

// "Fill List on Load" off: the single line "Loaded!" and the right count;
// a master load enables the duplicate search and the file usage search.
TEST(SavedLists, LoadingWithoutFillingShowsLoadedAndTheCount) {
    std::string root = three_files("lists-loaded");
    std::string saved = gui::fresh_directory("lists-loaded-files") + "\\three.db";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 3);
        gui::menu(main, IDM_MASTER_SAVE);
        ASSERT_TRUE(gui::answer_file_dialog("Save", saved));
        gui::press(main, IDC_MASTER_RESET);
        EXPECT_FALSE(gui::enabled(main, IDC_FILE_USAGE));

        gui::set_checked(main, IDC_FILL_LIST, false);
        gui::menu(main, IDM_MASTER_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", saved));
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), Lines{"Loaded!"});
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "3");
        expect_file_label(main, IDC_MASTER_LABEL, saved);
        EXPECT_FALSE(gui::enabled(main, IDC_MASTER_ADD));
        EXPECT_TRUE(gui::enabled(main, IDC_SEARCH_DUPLICATES));
        EXPECT_TRUE(gui::enabled(main, IDC_FILE_USAGE));
        EXPECT_FALSE(gui::enabled(main, IDC_COMPARE));  // no slave list yet

        // Loading it again on the same side replaces it by itself.
        gui::set_checked(main, IDC_FILL_LIST, true);
        gui::menu(main, IDM_MASTER_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", saved));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST).size(), 3u);
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "3");
    });
}

// A list that was never scanned has no table: the save warning, no file.
// "&Save" of the master menu shows the chosen file in the label all the
// same; "Save &As" and the slave's "&Save" leave the label alone.
TEST(SavedLists, SavingANeverScannedListShowsTheSaveWarning) {
    std::string dir = gui::fresh_directory("lists-unscanned");
    gui::run_main_dialog([&](HWND main) {
        add_line(main, IDC_MASTER_LIST, dir);
        add_line(main, IDC_SLAVE_LIST, dir);
        struct {
            int menu;
            int label;
            const char *file;
            bool label_shows_file;
        } cases[] = {
            {IDM_MASTER_SAVE_AS, IDC_MASTER_LABEL, "\\master-as.db", false},
            {IDM_SLAVE_SAVE_AS, IDC_SLAVE_LABEL, "\\slave-as.db", false},
            {IDM_SLAVE_SAVE, IDC_SLAVE_LABEL, "\\slave.db", false},
            {IDM_MASTER_SAVE, IDC_MASTER_LABEL, "\\master.db", true},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.file);
            const std::string path = dir + c.file;
            gui::menu(main, c.menu);
            ASSERT_TRUE(gui::answer_file_dialog("Save", path));
            EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), kCouldNotSave);
            EXPECT_FALSE(file_exists(path));
            // The file does not exist: the label is the path alone.
            EXPECT_EQ(gui::text(main, c.label), c.label_shows_file ? path : "");
        }
        // A cancelled dialog does nothing at all.
        gui::menu(main, IDM_SLAVE_SAVE_AS);
        ASSERT_TRUE(gui::cancel_file_dialog("Save"));
        EXPECT_TRUE(gui::no_message_box());
    });
}

// A list file of the comparer's own format, sound to its checksum, whose one
// file lies in a directory that climbs out of the tree ("\..\..\ETC\").
std::vector<char> climbing_list_file() {
    std::vector<char> b(compare::kListSignature, compare::kListSignature + sizeof compare::kListSignature);
    auto put = [&b](uint64_t v, int width) {
        for (int i = 0; i < width; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto text = [&b](const std::string &t) { b.insert(b.end(), t.begin(), t.end()); };
    put(compare::kListVersion, 2), put(0, 2), put(1, 4), put(1, 4), put(1, 8);
    put(1, 2), put(1, 2), put(4, 1), text("NTFS");
    const std::string climbing = "\\..\\..\\ETC\\";
    put(0, 4), put(climbing.size(), 2), text(climbing);
    put(0, 4), put(100, 8), put(1000, 4), put(1000, 4), put(1000, 4), put(0, 4), put(0x81A4, 2), put(0, 2);
    put(1, 2), put(0, 1), put(6, 1), text("PASSWD");
    put(compare::crc32_update(0, b.data(), b.size()), 4);
    return b;
}

// Files that are no list: a text file, a list file cut short, a table file
// of another layout, a missing file; and a list no scan writes.  Each says so and leaves the list, its
// count, its label and the buttons as they were; the good file still loads.
TEST(SavedLists, AFailedLoadKeepsTheListOnDisplay) {
    std::string root = three_files("lists-bad");
    std::string dir = gui::fresh_directory("lists-bad-files");
    const std::string good = dir + "\\good.db";
    gui::run_main_dialog([&](HWND main) {
        scan_master(main, root, 3);
        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", good));
        std::vector<char> list_file = read_bytes(good);
        ASSERT_GT(list_file.size(), 100u);
        ASSERT_TRUE(write_bytes(dir + "\\text.db", {'n', 'o', ' ', 'l', 'i', 's', 't', '\r', '\n'}));
        ASSERT_TRUE(write_bytes(dir + "\\cut.db", std::vector<char>(list_file.begin(), list_file.end() - 100)));
        ASSERT_TRUE(write_bytes(dir + "\\result.db", result_table_file()));

        const Lines master_lines = gui::list_lines(main, IDC_MASTER_LIST);
        const std::string master_label = gui::text(main, IDC_MASTER_LABEL);
        add_line(main, IDC_SLAVE_LIST, root);  // a slave side not scanned yet
        for (const char *file : {"\\text.db", "\\cut.db", "\\result.db", "\\missing.db"}) {
            SCOPED_TRACE(file);
            gui::menu(main, IDM_MASTER_LOAD);
            ASSERT_TRUE(gui::answer_file_dialog("Open", dir + file));
            EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), kCouldNotLoad);
            EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), master_lines);
            EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "3");
            EXPECT_EQ(gui::text(main, IDC_MASTER_LABEL), master_label);
            EXPECT_FALSE(gui::enabled(main, IDC_MASTER_CREATE));
            EXPECT_TRUE(gui::enabled(main, IDC_FILE_USAGE));

            gui::menu(main, IDM_SLAVE_LOAD);
            ASSERT_TRUE(gui::answer_file_dialog("Open", dir + file));
            EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)), kCouldNotLoad);
            EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), Lines{root});
            EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");
            EXPECT_EQ(gui::text(main, IDC_SLAVE_LABEL), "");
            EXPECT_TRUE(gui::enabled(main, IDC_SLAVE_CREATE));
            EXPECT_FALSE(gui::enabled(main, IDC_COMPARE));
        }
        // A list no scan writes is refused with the file and its first bad
        // record named.
        const std::string climbing = dir + "\\climbing.lst";
        ASSERT_TRUE(write_bytes(climbing, climbing_list_file()));
        gui::menu(main, IDM_SLAVE_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", climbing));
        EXPECT_EQ(gui::seen(gui::answer_next_box(IDOK)),
                  "Warrning | Could not load !/ " + climbing +
                      ": a damaged list file: directory 1: the directory has a \".\" or \"..\" component | warning");
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), Lines{root});
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");

        // The list kept is the real one: saved again, it holds the same
        // records (the header names the file it was saved to).
        gui::menu(main, IDM_MASTER_SAVE_AS);
        ASSERT_TRUE(gui::answer_file_dialog("Save", dir + "\\again.db"));
        const size_t header = 151 + 42 * 18;
        std::vector<char> again = read_bytes(dir + "\\again.db");
        ASSERT_EQ(again.size(), list_file.size());
        EXPECT_TRUE(std::equal(again.begin() + header, again.end(), list_file.begin() + header));

        // A cancelled open changes nothing and says nothing.
        gui::menu(main, IDM_SLAVE_LOAD);
        ASSERT_TRUE(gui::cancel_file_dialog("Open"));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), Lines{root});

        gui::menu(main, IDM_SLAVE_LOAD);
        ASSERT_TRUE(gui::answer_file_dialog("Open", good));
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), master_lines);
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "3");
        EXPECT_TRUE(gui::enabled(main, IDC_COMPARE));
    });
}

}  // namespace
