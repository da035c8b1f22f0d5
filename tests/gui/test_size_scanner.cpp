// The directory size scanner (pelun32.dll), driven as a user would: on
// fixture trees made here, through its buttons, check boxes and chooser; a
// long walk runs beside the dialog and ends with it.
#include "driver.h"
#include "pelun32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const char kCaption[] = "Directory size scanner ";

const int kDirectoryEdit = 1000;
const int kBrowse = 1004;
const int kAppend = 1011;
const int kList = 1013;
const int kCount = 1014;
const int kNewList = 1015;
const int kRecurse = 1016;
const int kTotal = 1017;
const int kUnit = 1018;
const int kAddFiles = 1019;
const int kAddDirectories = 1020;
const int kExit = 2;
const int kExitMenu = 40003;

using Lines = std::vector<std::string>;

Lines sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

size_t position(const Lines &lines, const std::string &line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// root\a.txt (100), root\b.txt (250), root\sub\c.txt (1000),
// root\sub\deep\d.txt (4000) and the empty directory root\empty.
std::string make_tree(const std::string &name) {
    std::string root = gui::fresh_directory(name);
    CreateDirectoryA((root + "\\sub").c_str(), nullptr);
    CreateDirectoryA((root + "\\sub\\deep").c_str(), nullptr);
    CreateDirectoryA((root + "\\empty").c_str(), nullptr);
    bool ok = gui::write_file(root + "\\a.txt", 100) && gui::write_file(root + "\\b.txt", 250) &&
              gui::write_file(root + "\\sub\\c.txt", 1000) &&
              gui::write_file(root + "\\sub\\deep\\d.txt", 4000);
    EXPECT_TRUE(ok) << "fixture under " << root;
    return root;
}

struct Choice {
    bool files, directories, recurse;
};

// Sets the directory and the three check boxes, then presses button.
void scan(HWND scanner, const std::string &directory, Choice choice, int button = kNewList) {
    gui::set_text(scanner, kDirectoryEdit, directory);
    gui::set_checked(scanner, kAddFiles, choice.files);
    gui::set_checked(scanner, kAddDirectories, choice.directories);
    gui::set_checked(scanner, kRecurse, choice.recurse);
    gui::press(scanner, button);
    // The walk runs beside the dialog; the buttons come back at its end.
    EXPECT_TRUE(gui::wait_until([&] { return gui::enabled(scanner, kNewList) || !gui::no_message_box(); }));
    gui::sync(scanner);
}

// Runs the scanner without an owner and hands its window to steps.
INT_PTR with_scanner(const std::function<void(HWND)> &steps) {
    return gui::drive([] { return PackList_DlgBox(); },
                      [&] {
                          HWND scanner = gui::find_dialog(kCaption);
                          ASSERT_TRUE(scanner) << "the scanner did not open";
                          steps(scanner);
                          gui::press(scanner, kExit);
                      });
}

std::string style_flags(HWND control) { return std::to_string(GetWindowLongA(control, GWL_STYLE)); }

// A plain top-level window to own the scanner, as the comparer's main dialog does.
HWND make_owner() {
    return CreateWindowExA(0, "STATIC", "scanner owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// 10,000 empty files in 20 folders, made once.
const std::string &large_tree() {
    static const std::string root = [] {
        std::string dir = gui::fresh_directory("size-stop-large");
        for (int d = 0; d < 20; ++d) {
            std::string sub = dir + "\\d" + std::to_string(d);
            CreateDirectoryA(sub.c_str(), nullptr);
            for (int f = 0; f < 500; ++f) gui::write_file(sub + "\\f" + std::to_string(f) + ".bin", 0);
        }
        return dir;
    }();
    return root;
}

// Watches the dialog thread's messages for "&New List" being disabled: the
// command that starts a walk beside the dialog does so before it returns,
// however soon the walk ends.
HWND watched_button = nullptr;
bool button_disabled = false;

LRESULT CALLBACK watch_enable(int code, WPARAM wparam, LPARAM lparam) {
    const CWPSTRUCT *sent = reinterpret_cast<const CWPSTRUCT *>(lparam);
    if (code == HC_ACTION && sent->hwnd == watched_button && sent->message == WM_ENABLE && !sent->wParam)
        button_disabled = true;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

TEST(SizeScanner, OpensOwnedWithItsControlsTextsAndChecks) {
    HWND owner = make_owner();
    ASSERT_TRUE(owner);
    INT_PTR code = gui::drive([owner] { return ScanSize_DlgBox(owner); }, [owner] {
        HWND scanner = gui::find_dialog(kCaption);
        ASSERT_TRUE(scanner);
        EXPECT_EQ(GetWindow(scanner, GW_OWNER), owner);
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner stays disabled while the scanner is open";

        struct Text {
            int id;
            const char *text;
        } texts[] = {
            {kDirectoryEdit, ""},     {kBrowse, "Browse >>"},
            {kAddFiles, "Add files to list"}, {kAddDirectories, "Add Directories to list"},
            {kRecurse, "Recurse subdirectories"}, {kNewList, "&New List"},
            {kAppend, "&Append to list"}, {kExit, "E&xit"},
            {kCount, "0"},            {kTotal, "0"},
            {kUnit, "bytes"},
        };
        for (const Text &t : texts) {
            EXPECT_TRUE(gui::visible(scanner, t.id)) << "control " << t.id;
            EXPECT_EQ(gui::text(scanner, t.id), t.text) << "control " << t.id;
        }
        const Lines labels = gui::child_texts(scanner, "Static");
        for (const char *label : {"Directory to scan :", "Files :", "Size :"})
            EXPECT_NE(position(labels, label), labels.size()) << label;
        EXPECT_TRUE(gui::list_lines(scanner, kList).empty());
        EXPECT_TRUE(gui::checked(scanner, kAddFiles));
        EXPECT_FALSE(gui::checked(scanner, kAddDirectories));
        EXPECT_FALSE(gui::checked(scanner, kRecurse));

        // Lines in the order found, no notifications.  (The scroll bar styles
        // come and go with the bars themselves, so they are not read here.)
        LONG list_style = GetWindowLongA(GetDlgItem(scanner, kList), GWL_STYLE);
        EXPECT_EQ(list_style & (LBS_SORT | LBS_NOTIFY), 0) << style_flags(GetDlgItem(scanner, kList));
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(scanner, kDirectoryEdit), GWL_STYLE) & ES_AUTOHSCROLL);

        // Centred on the screen at its own size.
        RECT rect;
        ASSERT_TRUE(GetWindowRect(scanner, &rect));
        EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);
        EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2);

        gui::press(scanner, kExit);
        EXPECT_TRUE(gui::wait_destroyed(scanner));
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(SizeScanner, EndsWithCodeOneByExitMenuCommandAndCloseBox) {
    struct Way {
        const char *name;
        void (*close)(HWND);
    } ways[] = {
        {"E&xit", [](HWND d) { gui::press(d, kExit); }},
        {"menu command 40003", [](HWND d) { gui::menu(d, kExitMenu); }},
        {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Way &way : ways) {
        INT_PTR code = gui::drive([] { return PackList_DlgBox(); }, [&] {
            HWND scanner = gui::find_dialog(kCaption);
            ASSERT_TRUE(scanner);
            EXPECT_EQ(GetWindow(scanner, GW_OWNER), nullptr) << "no owner";
            way.close(scanner);
            EXPECT_TRUE(gui::wait_destroyed(scanner)) << way.name;
        });
        EXPECT_EQ(code, 1) << way.name;
    }
}

TEST(SizeScanner, CountsAndSizesByTheThreeCheckBoxes) {
    const std::string root = make_tree("size-switches");
    const std::string a = root + "\\a.txt", b = root + "\\b.txt", sub = root + "\\sub",
                      c = sub + "\\c.txt", deep = sub + "\\deep", d = deep + "\\d.txt",
                      empty = root + "\\empty";
    struct Case {
        Choice choice;
        Lines expected;
        const char *size;
    } cases[] = {
        {{true, false, false}, {a, b}, "350"},
        {{true, false, true}, {a, b, c, d}, "5350"},
        // Listed but not entered without recursion.
        {{false, true, false}, {empty, sub}, "0"},
        {{false, true, true}, {empty, sub, deep}, "0"},
        {{true, true, true}, {a, b, empty, sub, c, deep, d}, "5350"},
        {{false, false, true}, {}, "0"},  // nothing checked: emptied, "0" and "0"
    };
    with_scanner([&](HWND scanner) {
        for (const Case &k : cases) {
            SCOPED_TRACE(testing::Message() << "files " << k.choice.files << " directories "
                                            << k.choice.directories << " recurse " << k.choice.recurse);
            scan(scanner, root, k.choice);
            Lines lines = gui::list_lines(scanner, kList);
            EXPECT_EQ(sorted(lines), sorted(k.expected));
            EXPECT_EQ(gui::text(scanner, kCount), std::to_string(k.expected.size()));
            EXPECT_EQ(gui::text(scanner, kTotal), k.size);
            EXPECT_EQ(gui::text(scanner, kUnit), "bytes");
            if (k.choice.directories && k.choice.recurse) {
                // A directory's contents come before it.
                EXPECT_LT(position(lines, deep), position(lines, sub));
                if (k.choice.files) {
                    EXPECT_LT(position(lines, d), position(lines, deep));
                }
            }
        }
        // A directory that cannot be listed: "&New List" has emptied the rest,
        // and a box names it.
        scan(scanner, root + "\\missing", {true, true, true});
        EXPECT_EQ(gui::answer_next_box(IDOK).caption, "Warrning");
        EXPECT_TRUE(gui::list_lines(scanner, kList).empty());
        EXPECT_EQ(gui::text(scanner, kCount), "0");
        EXPECT_EQ(gui::text(scanner, kTotal), "0");
    });
}

TEST(SizeScanner, AppendDoublesAndATrailingBackslashIsNotDoubled) {
    const std::string root = make_tree("size-append");
    with_scanner([&](HWND scanner) {
        scan(scanner, root, {true, false, true});
        Lines once = gui::list_lines(scanner, kList);
        ASSERT_EQ(once.size(), 4u);
        EXPECT_EQ(gui::text(scanner, kTotal), "5350");

        // The same directory typed with a trailing backslash: the same paths.
        scan(scanner, root + "\\", {true, false, true}, kAppend);
        Lines twice = gui::list_lines(scanner, kList);
        EXPECT_EQ(gui::text(scanner, kCount), "8");
        EXPECT_EQ(gui::text(scanner, kTotal), "10700");
        ASSERT_EQ(twice.size(), 8u);
        EXPECT_EQ(Lines(twice.begin(), twice.begin() + 4), once) << "appended, the first lines kept";
        EXPECT_EQ(Lines(twice.begin() + 4, twice.end()), once) << "every entry a second time";
        for (const std::string &line : twice) EXPECT_EQ(line.find("\\\\"), std::string::npos) << line;

        // "&New List" starts again from nothing.
        scan(scanner, root, {true, false, true});
        EXPECT_EQ(gui::list_lines(scanner, kList).size(), 4u);
        EXPECT_EQ(gui::text(scanner, kTotal), "5350");
    });
}

TEST(SizeScanner, SizesOfFourGigabytesAndTotalsAbove2GiBAreExact) {
    const std::string root = gui::fresh_directory("size-large");
    ASSERT_TRUE(gui::write_sized_file(root + "\\huge.bin", 5ull << 30));  // 5 GiB
    ASSERT_TRUE(gui::write_sized_file(root + "\\half.bin", 2ull << 30));  // 2 GiB: past the 32-bit total
    ASSERT_TRUE(gui::write_file(root + "\\one.bin", 1));
    with_scanner([&](HWND scanner) {
        scan(scanner, root, {true, false, false});
        EXPECT_EQ(gui::text(scanner, kCount), "3");
        EXPECT_EQ(gui::text(scanner, kTotal), "7516192769");
        scan(scanner, root, {true, false, false}, kAppend);
        EXPECT_EQ(gui::text(scanner, kCount), "6");
        EXPECT_EQ(gui::text(scanner, kTotal), "15032385538");
    });
}

TEST(SizeScanner, BrowseSetsTheDirectoryAndCancelKeepsIt) {
    const std::string root = make_tree("size-browse");
    with_scanner([&](HWND scanner) {
        gui::press(scanner, kBrowse);
        ASSERT_TRUE(gui::choose_directory(root));
        EXPECT_EQ(gui::text(scanner, kDirectoryEdit), root);

        gui::press(scanner, kBrowse);
        ASSERT_TRUE(gui::cancel_directory_chooser());
        EXPECT_EQ(gui::text(scanner, kDirectoryEdit), root) << "cancelling changes nothing";

        // A drive's root comes back as the letter and colon alone.
        gui::press(scanner, kBrowse);
        ASSERT_TRUE(gui::choose_directory("C:\\"));
        EXPECT_EQ(gui::text(scanner, kDirectoryEdit), "C:");
    });
}

TEST(SizeScanner, RootsGiveOneBackslashBeforeEveryName) {
    struct Case {
        const char *directory;
        const char *prefix;
        const char *expected_line;  // one line that must be there, in lower case
    } cases[] = {
        {"C:", "C:\\", "c:\\windows"},  // as the chooser gives a root
        {"C:\\", "C:\\", "c:\\windows"},
        {"", "\\", nullptr},           // the root of the current drive
    };
    with_scanner([&](HWND scanner) {
        for (const Case &k : cases) {
            SCOPED_TRACE(testing::Message() << "directory \"" << k.directory << '"');
            scan(scanner, k.directory, {false, true, false});
            Lines lines = gui::list_lines(scanner, kList);
            EXPECT_FALSE(lines.empty());
            for (const std::string &line : lines) {
                EXPECT_EQ(line.compare(0, std::string(k.prefix).size(), k.prefix), 0) << line;
                EXPECT_NE(line.substr(std::string(k.prefix).size(), 1), "\\") << line;
                EXPECT_NE(line.substr(line.size() - 2), "\\.") << "no dot entries: " << line;
            }
            if (k.expected_line) {
                Lines lower;
                for (std::string line : lines) {
                    std::transform(line.begin(), line.end(), line.begin(), ::tolower);
                    lower.push_back(line);
                }
                EXPECT_NE(position(lower, k.expected_line), lower.size());
            }
        }
    });
}

// A directory text longer than 254 characters is walked as typed, not cut to
// its first 254 characters (which here name the parent of the directory meant).
TEST(SizeScanner, LongDirectoryTextIsWalkedWhole) {
    const std::string root = gui::fresh_directory("size-long");
    CreateDirectoryA((root + "\\s").c_str(), nullptr);
    ASSERT_TRUE(gui::write_file(root + "\\s\\f", 7));
    ASSERT_TRUE(gui::write_file(root + "\\r.txt", 3));
    std::string directory = root;
    while (directory.size() + 2 <= 254) directory += "\\.";
    directory += "\\s";  // 256 or 257 characters: past 254, within the system's path limit
    ASSERT_GT(directory.size(), 254u);
    with_scanner([&](HWND scanner) {
        scan(scanner, directory, {true, false, false});
        EXPECT_EQ(gui::list_lines(scanner, kList), Lines{directory + "\\f"});
        EXPECT_EQ(gui::text(scanner, kTotal), "7");
    });
}

// The list's horizontal scroll bar reaches the end of its longest line, and
// a new list starts again from its own lines.
TEST(SizeScanner, TheListScrollsSidewaysToItsLongestLine) {
    const std::string root = gui::fresh_directory("size-wide");
    const std::string deep = root + "\\" + std::string(60, 'd');
    CreateDirectoryA(deep.c_str(), nullptr);
    const std::string wide = deep + "\\" + std::string(100, 'w') + ".txt";
    ASSERT_TRUE(gui::write_file(wide, 1));
    ASSERT_TRUE(gui::write_file(root + "\\short.txt", 1));
    with_scanner([&](HWND scanner) {
        scan(scanner, root, {true, false, true});
        ASSERT_EQ(gui::list_lines(scanner, kList).size(), 2u);
        const int longest = gui::text_width(scanner, kList, wide);
        EXPECT_GT(longest, gui::client_width(scanner, kList));
        EXPECT_GE(gui::horizontal_extent(scanner, kList), longest);

        scan(scanner, root, {false, true, false});  // only the directory: a shorter line
        ASSERT_EQ(gui::list_lines(scanner, kList), Lines{deep});
        EXPECT_GE(gui::horizontal_extent(scanner, kList), gui::text_width(scanner, kList, deep));
        EXPECT_LT(gui::horizontal_extent(scanner, kList), longest);
    });
}

TEST(SizeScanner, AFolderThatCannotBeWalkedIsNamed) {
    const std::string root = gui::fresh_directory("size-stop-missing");
    ASSERT_TRUE(gui::write_file(root + "\\plain.txt", 5));
    const struct {
        std::string directory;
        const char *cause;
    } cases[] = {{root + "\\nope", "does not exist"}, {root + "\\plain.txt", "not a directory"}};
    with_scanner([&](HWND scanner) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.directory);
            gui::set_text(scanner, kDirectoryEdit, c.directory);
            gui::press(scanner, kNewList);
            gui::MessageBoxInfo box = gui::answer_next_box(IDOK);
            EXPECT_EQ(box.caption, "Warrning");
            EXPECT_NE(box.text.find(c.directory), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(c.cause), std::string::npos) << box.text;
            EXPECT_TRUE(gui::wait_until([&] { return gui::enabled(scanner, kNewList); }));
            EXPECT_EQ(gui::text(scanner, kCount), "0");
            EXPECT_EQ(gui::text(scanner, kTotal), "0");
        }
    });
}

// While the walk runs the dialog takes commands: "&New List" is refused
// (disabled) until the walk ends, and "E&xit" ends the dialog, stopping
// the walk if it still runs.
TEST(SizeScanner, ExitStopsALongWalk) {
    const std::string &root = large_tree();
    INT_PTR code = with_scanner([&](HWND scanner) {
        gui::set_text(scanner, kDirectoryEdit, root);
        gui::set_checked(scanner, kRecurse, true);
        watched_button = GetDlgItem(scanner, kNewList);
        button_disabled = false;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_enable, nullptr, GetWindowThreadProcessId(scanner, nullptr));
        ASSERT_NE(hook, nullptr);
        gui::press(scanner, kNewList);
        UnhookWindowsHookEx(hook);
        EXPECT_TRUE(button_disabled) << "the walk runs beside the dialog";
        gui::press(scanner, kExit);
        EXPECT_TRUE(gui::wait_destroyed(scanner));
    });
    EXPECT_EQ(code, 1);
}

// Walked to its end, the large tree gives every file once, in one count.
TEST(SizeScanner, ALongWalkEndsWithEveryEntry) {
    const std::string &root = large_tree();
    with_scanner([&](HWND scanner) {
        gui::set_text(scanner, kDirectoryEdit, root);
        gui::set_checked(scanner, kRecurse, true);
        gui::press(scanner, kNewList);
        ASSERT_TRUE(gui::wait_until([&] { return gui::enabled(scanner, kNewList); }, 60000));
        EXPECT_EQ(gui::text(scanner, kCount), "10000");
        EXPECT_EQ(SendDlgItemMessageA(scanner, kList, LB_GETCOUNT, 0, 0), 10000);
        EXPECT_EQ(gui::text(scanner, kTotal), "0");
    });
}
