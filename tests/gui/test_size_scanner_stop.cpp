// The size scanner on a folder it cannot walk, and on a tree large enough
// that the user can act while it walks: the dialog answers, "E&xit" stops it.
#include "driver.h"
#include "pelun32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kCaption[] = "Directory size scanner ";
const int kDirectoryEdit = 1000;
const int kCount = 1014;
const int kNewList = 1015;
const int kRecurse = 1016;
const int kTotal = 1017;
const int kExit = 2;

INT_PTR with_scanner(const std::function<void(HWND)> &steps) {
    return gui::drive([] { return PackList_DlgBox(); },
                      [&] {
                          HWND scanner = gui::find_dialog(kCaption);
                          ASSERT_TRUE(scanner) << "the scanner did not open";
                          steps(scanner);
                          if (IsWindow(scanner)) gui::press(scanner, kExit);
                      });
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

TEST(SizeScannerStop, AFolderThatCannotBeWalkedIsNamed) {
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

// While the walk runs the dialog takes commands: "&New List" is refused
// (disabled) until the walk ends, and "E&xit" ends the dialog, stopping
// the walk if it still runs.
TEST(SizeScannerStop, ExitStopsALongWalk) {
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
TEST(SizeScannerStop, ALongWalkEndsWithEveryEntry) {
    const std::string &root = large_tree();
    with_scanner([&](HWND scanner) {
        gui::set_text(scanner, kDirectoryEdit, root);
        gui::set_checked(scanner, kRecurse, true);
        gui::press(scanner, kNewList);
        ASSERT_TRUE(gui::wait_until([&] { return gui::enabled(scanner, kNewList); }, 60000));
        EXPECT_EQ(gui::text(scanner, kCount), "10000");
        EXPECT_EQ(SendDlgItemMessageA(scanner, 1013, LB_GETCOUNT, 0, 0), 10000);
        EXPECT_EQ(gui::text(scanner, kTotal), "0");
    });
}

}  // namespace
