// "Copy to slave" and "Delete from slave" in the result dialog, on the
// fixture trees: exactly the chosen lines on display are acted on, the
// confirmation says what will happen, a newer slave file and a file changed
// since the compare are left alone, deletions go to the backup folder, and
// a long copy stops whole at Abort and when the main dialog closes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "test_compare_trees.h"

namespace {

using namespace compare_trees;

// The line of a finding: its name, a tab and its code.
int line_of(HWND result, const std::string &name, const std::string &code) {
    const Lines lines = gui::list_lines(result, IDC_RESULT_LIST);
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == name + "\t" + code) return static_cast<int>(k);
    ADD_FAILURE() << name << " " << code << " is not on display";
    return -1;
}

bool on_display(HWND result, const std::string &name, const std::string &code) {
    for (const std::string &line : gui::list_lines(result, IDC_RESULT_LIST))
        if (line == name + "\t" + code) return true;
    return false;
}

void choose(HWND result, const std::vector<std::pair<std::string, std::string>> &findings) {
    std::vector<int> lines;
    for (const auto &f : findings) lines.push_back(line_of(result, f.first, f.second));
    select_results(result, lines);
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

struct Confirmation {
    HWND window = nullptr;
    std::string text;
    int default_button = 0;
};

Confirmation confirmation(const char *caption) {
    Confirmation c;
    c.window = gui::find_dialog(caption);
    if (!c.window) return c;
    c.text = gui::text(c.window, IDC_CONFIRM_TEXT);
    c.default_button = LOWORD(SendMessageA(c.window, DM_GETDEFID, 0, 0));
    return c;
}

// Presses the confirmation's OK and answers the outcome box (No to saving
// its list); answers what the box said.
std::string go_on(const Confirmation &c) {
    gui::press(c.window, IDOK);
    const gui::MessageBoxInfo box = gui::wait_message_box(60000);
    const std::string text = box.text;
    gui::answer(box, box.buttons.size() > 1 ? IDNO : IDOK);
    return text;
}

std::string newest_backup(const std::string &slave) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((slave + "\\.tarvik-backup\\*").c_str(), &found);
    std::string last;
    if (find == INVALID_HANDLE_VALUE) return last;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != ".." && name > last) last = name;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return last.empty() ? last : slave + "\\.tarvik-backup\\" + last;
}

int64_t written_time(const std::string &path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
    return static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
}

bool missing(const std::string &path) { return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

TEST(CopyFindings, CopiesTheChosenFindingsAndLeavesANewerSlaveFileUnlessAsked) {
    const Trees trees = make_trees("copy-chosen");
    const std::string &m = trees.master, &s = trees.slave;
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        show_only(result, "TSRNDC");
        select_result(result, -1);
        EXPECT_FALSE(gui::enabled(result, IDC_RESULT_COPY)) << "nothing chosen";
        EXPECT_FALSE(gui::enabled(result, IDC_RESULT_DELETE));

        choose(result, {{"TIME.TXT", "-T----"}, {"SIZE.TXT", "--S--C"}, {"GONE.TXT", "---R--"}});
        EXPECT_TRUE(gui::enabled(result, IDC_RESULT_COPY));
        gui::press(result, IDC_RESULT_COPY);
        Confirmation c = confirmation("Copy to slave");
        ASSERT_NE(c.window, nullptr);
        EXPECT_TRUE(contains(c.text, "  master  " + m + "\r\n  slave   " + s + "\r\n")) << c.text;
        EXPECT_TRUE(contains(c.text, "Files to copy (missing on the slave): 1 file, 3 bytes")) << c.text;
        EXPECT_TRUE(contains(c.text, "Files to replace (different on the slave): 1 file, 4 bytes")) << c.text;
        EXPECT_TRUE(contains(c.text, "1 is newer on the slave: left alone unless the box below is checked")) << c.text;
        EXPECT_TRUE(contains(c.text, "Replaced and deleted files are moved to " + s + "\\.tarvik-backup\\")) << c.text;
        EXPECT_TRUE(contains(c.text, "Room needed on the slave: ")) << c.text;
        EXPECT_EQ(c.default_button, IDCANCEL) << "a file would be replaced";
        const std::string outcome = go_on(c);
        EXPECT_TRUE(contains(outcome, "Done: 2 files, 7 bytes written")) << outcome;

        EXPECT_EQ(gui::read_file(s + "\\gone.txt"), "abc");
        EXPECT_EQ(written_time(s + "\\gone.txt"), kWritten);
        EXPECT_EQ(gui::read_file(s + "\\size.txt"), "size");
        EXPECT_EQ(gui::read_file(newest_backup(s) + "\\size.txt"), "size grown") << "what it replaced is kept";
        EXPECT_EQ(written_time(s + "\\time.txt"), kRewritten) << "newer on the slave: left alone";
        EXPECT_EQ(gui::read_file(s + "\\content.txt"), "987654321") << "not chosen";
        EXPECT_EQ(gui::read_file(s + "\\fresh.txt"), "fresh");
        EXPECT_TRUE(missing(s + "\\Sub\\moved.txt")) << "not chosen";
        EXPECT_FALSE(on_display(result, "GONE.TXT", "---R--")) << "copied: no longer a difference";
        EXPECT_FALSE(on_display(result, "SIZE.TXT", "--S--C"));
        EXPECT_TRUE(on_display(result, "TIME.TXT", "-T----"));
        EXPECT_TRUE(on_display(result, "CONTENT.TXT", "-----C"));

        // Asked for, the newer file is replaced.
        choose(result, {{"TIME.TXT", "-T----"}});
        gui::press(result, IDC_RESULT_COPY);
        c = confirmation("Copy to slave");
        ASSERT_NE(c.window, nullptr);
        gui::set_checked(c.window, IDC_CONFIRM_NEWER, true);
        gui::press(c.window, IDC_CONFIRM_NEWER);
        EXPECT_TRUE(contains(gui::text(c.window, IDC_CONFIRM_TEXT), "Files to replace (different on the slave): 1 file"));
        EXPECT_TRUE(contains(go_on(c), "Done: 1 file, 4 bytes written"));
        EXPECT_EQ(written_time(s + "\\time.txt"), kWritten);
        EXPECT_FALSE(on_display(result, "TIME.TXT", "-T----"));
        gui::press(result, IDC_EXIT);
    });
}

// With "Time diff" off, the time-only finding is not on display: choosing
// every line leaves it alone, and the lines only the slave has too.
TEST(CopyFindings, AHiddenFindingIsNotCopied) {
    const Trees trees = make_trees("copy-hidden");
    const std::string &s = trees.slave;
    // Newer on the master: a copy would replace it, were it chosen.
    ASSERT_TRUE(write_file_at(trees.master + "\\time.txt", "time", kRewritten + 3600));
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        SendDlgItemMessageA(result, IDC_RESULT_LIST, LB_SETSEL, TRUE, -1);
        PostMessageA(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(result, IDC_RESULT_LIST)));
        gui::press(result, IDC_RESULT_COPY);
        const Confirmation c = confirmation("Copy to slave");
        ASSERT_NE(c.window, nullptr);
        EXPECT_TRUE(contains(c.text, "Files to copy (missing on the slave): 2 files, 8 bytes")) << c.text;
        EXPECT_TRUE(contains(c.text, "Files to replace (different on the slave): 2 files, 13 bytes")) << c.text;
        EXPECT_TRUE(contains(c.text, "Directories to make: 1")) << c.text;
        const std::string outcome = go_on(c);
        EXPECT_TRUE(contains(outcome, "Done: 4 files, 21 bytes written\r\nDirectories made: 1")) << outcome;
        EXPECT_EQ(written_time(s + "\\time.txt"), kRewritten);
        EXPECT_EQ(gui::read_file(s + "\\time.txt"), "time");
        EXPECT_EQ(gui::read_file(s + "\\Sub\\moved.txt"), "moved");
        EXPECT_EQ(gui::read_file(s + "\\fresh.txt"), "fresh") << "a copy deletes nothing";
        EXPECT_EQ(gui::read_file(s + "\\content.txt"), "123456789");
        gui::press(result, IDC_EXIT);
    });
}

TEST(CopyFindings, DeleteFromSlaveMovesTheChosenNewFilesIntoTheBackupFolder) {
    const Trees trees = make_trees("copy-delete");
    const std::string &s = trees.slave;
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        choose(result, {{"FRESH.TXT", "---N--"}, {"MOVED.TXT", "---N--"}, {"GONE.TXT", "---R--"}});
        gui::press(result, IDC_RESULT_DELETE);
        const Confirmation c = confirmation("Delete from slave");
        ASSERT_NE(c.window, nullptr);
        EXPECT_TRUE(contains(c.text, "Files to delete (only the slave has them): 2 files, 10 bytes")) << c.text;
        EXPECT_TRUE(contains(c.text, "Selected lines left alone, not files only the slave has: 1")) << c.text;
        EXPECT_EQ(c.default_button, IDCANCEL);
        const std::string outcome = go_on(c);
        EXPECT_TRUE(contains(outcome, "Done: 2 files\r\n")) << outcome;
        EXPECT_TRUE(missing(s + "\\fresh.txt"));
        EXPECT_TRUE(missing(s + "\\Other\\moved.txt"));
        const std::string backup = newest_backup(s);
        EXPECT_EQ(gui::read_file(backup + "\\fresh.txt"), "fresh");
        EXPECT_EQ(gui::read_file(backup + "\\Other\\moved.txt"), "moved");
        EXPECT_TRUE(missing(s + "\\gone.txt")) << "not a file the slave alone has";
        EXPECT_FALSE(on_display(result, "FRESH.TXT", "---N--"));
        EXPECT_TRUE(on_display(result, "GONE.TXT", "---R--"));
        gui::press(result, IDC_EXIT);
    });
}

// A master file rewritten after the compare is refused and named; the
// others of the same command go on.
TEST(CopyFindings, AFileChangedSinceTheCompareIsRefusedAndNamed) {
    const Trees trees = make_trees("copy-changed");
    const std::string &m = trees.master, &s = trees.slave;
    gui::run_main_dialog([&](HWND main) {
        create_both_lists(main, trees);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(write_file_at(m + "\\gone.txt", "abc, and more", kRewritten));
        choose(result, {{"GONE.TXT", "---R--"}, {"MOVED.TXT", "---R--"}});
        gui::press(result, IDC_RESULT_COPY);
        const Confirmation c = confirmation("Copy to slave");
        ASSERT_NE(c.window, nullptr);
        gui::press(c.window, IDOK);
        const gui::MessageBoxInfo outcome = gui::wait_message_box(60000);
        EXPECT_TRUE(contains(outcome.text, "Done: 1 file, 5 bytes written")) << outcome.text;
        EXPECT_TRUE(contains(outcome.text, "Changed since the compare, left alone: 1\r\n  gone.txt")) << outcome.text;
        EXPECT_TRUE(contains(outcome.text, "Save the list")) << outcome.text;
        const std::string list = gui::fresh_directory("copy-changed-list") + "\\not-done.txt";
        gui::answer(outcome, IDYES);
        ASSERT_TRUE(gui::answer_file_dialog("Save", list));
        EXPECT_TRUE(contains(gui::read_file(list), "  gone.txt")) << gui::read_file(list);
        EXPECT_TRUE(missing(s + "\\gone.txt"));
        EXPECT_EQ(gui::read_file(s + "\\Sub\\moved.txt"), "moved");
        EXPECT_TRUE(on_display(result, "GONE.TXT", "---R--")) << "not copied: still a difference";
        gui::press(result, IDC_EXIT);
    });
}

// Both sides scanned from more than one directory: no root maps to the
// other, and the command says so and does nothing.
TEST(CopyFindings, SidesOfSeveralDirectoriesAreRefused) {
    const Trees trees = make_trees("copy-refused");
    const std::string extra = gui::fresh_directory("copy-refused-x");
    ASSERT_TRUE(write_file_at(extra + "\\extra.txt", "extra", kWritten));
    gui::run_main_dialog([&](HWND main) {
        use_relative_paths(main);
        gui::add_line(main, gui::list_of(gui::Side::Master), extra);
        gui::add_line(main, gui::list_of(gui::Side::Master), trees.master);
        gui::scan_list(main, gui::Side::Master, 7);
        create_list(main, gui::Side::Slave, trees.slave, 6);
        gui::MessageBoxInfo box;
        HWND result = compare(main, &box);
        ASSERT_NE(result, nullptr);
        choose(result, {{"EXTRA.TXT", "---R--"}});
        gui::press(result, IDC_RESULT_COPY);
        const gui::MessageBoxInfo refused = gui::answer_next_box(IDOK);
        EXPECT_TRUE(contains(refused.text, "A copy needs one directory on each side")) << refused.text;
        EXPECT_EQ(gui::find_dialog("Copy to slave", 300), nullptr);
        EXPECT_TRUE(missing(trees.slave + "\\extra.txt"));
        gui::press(result, IDC_EXIT);
    });
}

// Files whose copy takes a while (sparse on the master: no disk until
// copied), and one file both sides have, so that the slave is no empty
// mount point to the limits.
constexpr int kBigFiles = 5;
constexpr uint64_t kBigSize = 256ull << 20;

Trees long_copy_trees(const std::string &name) {
    Trees trees{gui::fresh_directory(name + "-m"), gui::fresh_directory(name + "-s")};
    for (int i = 0; i < kBigFiles; ++i)
        EXPECT_TRUE(gui::write_sized_file(trees.master + "\\big" + std::to_string(i) + ".bin", kBigSize));
    EXPECT_TRUE(write_file_at(trees.master + "\\keep.txt", "keep", kWritten));
    EXPECT_TRUE(write_file_at(trees.slave + "\\keep.txt", "keep", kWritten));
    return trees;
}

// Starts the copy of every big file and answers once its progress shows.
HWND start_long_copy(HWND main, const Trees &trees) {
    use_relative_paths(main);
    create_list(main, gui::Side::Master, trees.master, kBigFiles + 1);
    create_list(main, gui::Side::Slave, trees.slave, 1);
    gui::MessageBoxInfo box;
    HWND result = compare(main, &box);
    if (!result) return nullptr;
    SendDlgItemMessageA(result, IDC_RESULT_LIST, LB_SETSEL, TRUE, -1);
    PostMessageA(result, WM_COMMAND, MAKEWPARAM(IDC_RESULT_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(result, IDC_RESULT_LIST)));
    gui::press(result, IDC_RESULT_COPY);
    const Confirmation c = confirmation("Copy to slave");
    if (!c.window) return nullptr;
    EXPECT_EQ(c.default_button, IDOK) << "nothing is replaced or deleted";
    gui::press(c.window, IDOK);
    return gui::find_dialog("Copying");
}

// Every big file on the slave is missing or whole, and nothing else is
// there but the copy's own names; answers how many are whole.
int whole_targets(const Trees &trees) {
    int whole = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((trees.slave + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return -1;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == ".." || name == "keep.txt" || name.rfind(".tarvik-", 0) == 0) continue;
        const uint64_t size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        const bool big = name.size() == 8 && name.rfind("big", 0) == 0 && name.substr(4) == ".bin";
        EXPECT_TRUE(big && size == kBigSize) << name << " " << size << " left on the slave";
        whole += big && size == kBigSize;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return whole;
}

TEST(CopyFindings, AbortStopsALongCopyAfterTheCurrentFile) {
    const Trees trees = long_copy_trees("copy-abort");
    gui::run_main_dialog([&](HWND main) {
        HWND progress = start_long_copy(main, trees);
        ASSERT_NE(progress, nullptr);
        HWND result = gui::find_dialog("Result");
        EXPECT_FALSE(IsWindowEnabled(result)) << "no second command while the copy runs";
        gui::press(progress, IDC_PROGRESS_ABORT);
        const gui::MessageBoxInfo outcome = gui::wait_message_box(60000);
        EXPECT_TRUE(contains(outcome.text, "The copy was stopped after the file it was on.")) << outcome.text;
        EXPECT_TRUE(contains(outcome.text, "Not done: ")) << outcome.text;
        gui::answer(outcome, IDNO);
        EXPECT_LT(whole_targets(trees), kBigFiles);
        gui::press(result, IDC_EXIT);
    });
    EXPECT_GE(whole_targets(trees), 0);
}

TEST(CopyFindings, ClosingTheMainDialogStopsACopyAfterTheCurrentFile) {
    const Trees trees = long_copy_trees("copy-close");
    gui::run_main_dialog([&](HWND main) {
        ASSERT_NE(start_long_copy(main, trees), nullptr);
        gui::press(main, IDC_EXIT);
        EXPECT_TRUE(gui::wait_destroyed(main, 60000));
    });
    EXPECT_LT(whole_targets(trees), kBigFiles) << "the copy went on after the dialog closed";
    EXPECT_GE(whole_targets(trees), 0);
}

}  // namespace
