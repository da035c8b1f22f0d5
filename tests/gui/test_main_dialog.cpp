// The comparer's main dialog "Folvane", opened by TARVIK32_DlgBox as the
// launcher opens it, and driven as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "main_dialog_session.h"
#include "tarvik_version.h"

namespace {

using Lines = std::vector<std::string>;

// The buttons of the two groups and the four common buttons.
const int kMasterGroup[] = {IDC_MASTER_ADD, IDC_MASTER_DELETE, IDC_MASTER_CREATE};
// Reset belongs to neither group. It is the way back once a side's group has gone off, so the
// tests check it by its own ID.
const int kSlaveGroup[] = {IDC_SLAVE_ADD, IDC_SLAVE_DELETE, IDC_SLAVE_CREATE};
// These four need finished lists to work on. They are off in a fresh dialog, on once both sides
// have been scanned, and off again when the master side is reset.
const int kCommonButtons[] = {IDC_COMPARE, IDC_DISPLAY_RESULT, IDC_SEARCH_DUPLICATES,
                              IDC_FILE_USAGE};

using gui::run_main_dialog;
using gui::seen;

// Matches by window class alone, whatever the caption, and only among the dialog's direct
// children. The result is null when there is no such child, so callers check it before they use
// the bar.
HWND status_bar_of(HWND main) { return FindWindowExA(main, nullptr, "Status", nullptr); }

// The state a freshly opened main dialog shows.
void expect_initial_state(HWND main) {
    // Only EXPECT checks are used in this function, so one wrong control does not hide the others.
    // The reopen test runs the same checks on a second dialog, where a value left over from the
    // first run would fail here.
    EXPECT_TRUE(gui::list_lines(main, IDC_MASTER_LIST).empty());
    EXPECT_TRUE(gui::list_lines(main, IDC_SLAVE_LIST).empty());
    EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "0");
    EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");
    EXPECT_EQ(gui::text(main, IDC_MASTER_LABEL), "");
    EXPECT_EQ(gui::text(main, IDC_SLAVE_LABEL), "");

    // The path choices of a side form a pair, so both halves are checked further down: full path
    // on and relative path off.
    EXPECT_TRUE(gui::checked(main, IDC_CHECK_FULL_PATH));
    EXPECT_FALSE(gui::checked(main, IDC_ENABLE_CRC));
    EXPECT_TRUE(gui::checked(main, IDC_FILL_LIST));
    EXPECT_TRUE(gui::checked(main, IDC_SCAN_SUBDIRECTORIES));
    EXPECT_TRUE(gui::checked(main, IDC_MASTER_FULL_PATH));
    EXPECT_FALSE(gui::checked(main, IDC_MASTER_RELATIVE_PATH));
    EXPECT_TRUE(gui::checked(main, IDC_SLAVE_FULL_PATH));
    EXPECT_FALSE(gui::checked(main, IDC_SLAVE_RELATIVE_PATH));

    for (int id : kMasterGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
    for (int id : kSlaveGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
    EXPECT_TRUE(gui::enabled(main, IDC_MASTER_RESET));
    EXPECT_TRUE(gui::enabled(main, IDC_SLAVE_RESET));
    // No side has a list yet, so there is nothing to compare, display or search.
    for (int id : kCommonButtons) EXPECT_FALSE(gui::enabled(main, id)) << id;
    // Abort is off because no scan is running.
    EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
    EXPECT_TRUE(gui::enabled(main, IDC_EXIT));

    EXPECT_NE(status_bar_of(main), nullptr);
}

// Every control of template 101 with its text.
TEST(MainDialog, OpensWithEveryControlAndTheInitialStates) {
    // The callback drives the dialog and leaves it open; run_main_dialog still returns the
    // dialog's end code, which must be 1 here as well. A failed ASSERT inside such a callback
    // leaves only the callback, so the checks after run_main_dialog are still made.
    INT_PTR code = run_main_dialog([](HWND main) {
        EXPECT_TRUE(IsWindowVisible(main));
        struct {
            int id;
            const char *text;
        } controls[] = {
            {IDC_MASTER_ADD, "&Add .."},
            {IDC_MASTER_DELETE, "Dele&te"},
            {IDC_MASTER_RESET, "&Reset"},
            {IDC_MASTER_CREATE, "&Master list Create"},
            {IDC_MASTER_FULL_PATH, "Use full path"},
            {IDC_MASTER_RELATIVE_PATH, "Use relative path"},
            {IDC_SLAVE_ADD, "A&dd .."},
            {IDC_SLAVE_DELETE, "De&lete"},
            {IDC_SLAVE_RESET, "R&eset"},
            {IDC_SLAVE_CREATE, "Sla&ve list create"},
            {IDC_SLAVE_FULL_PATH, "Use full path"},
            {IDC_SLAVE_RELATIVE_PATH, "Use relative path"},
            {IDC_CHECK_FULL_PATH, "Check full path"},
            {IDC_ENABLE_CRC, "Enable CRC checking "},
            {IDC_FILL_LIST, "Fill List on Load"},
            {IDC_SCAN_SUBDIRECTORIES, "Scan subdirectories"},
            {IDC_COMPARE, "&Compare"},
            {IDC_DISPLAY_RESULT, "Dis&play Result"},
            {IDC_SEARCH_DUPLICATES, "Search Du&plicates"},
            {IDC_FILE_USAGE, "File &Usage"},
            {IDC_ABORT_SCAN, "A&bort Scanning"},
            {IDC_EXIT, "E&xit"},
            {IDC_MASTER_COUNT, "0"},
            {IDC_SLAVE_COUNT, "0"},
        };
        // The comparison is exact: the ampersands that mark the access keys and the trailing blank
        // of "Enable CRC checking " have to be there.
        for (const auto &c : controls) {
            EXPECT_TRUE(gui::visible(main, c.id)) << c.id;
            EXPECT_EQ(gui::text(main, c.id), c.text) << c.id;
        }
        // These four start out empty, so only their visibility is checked here;
        // expect_initial_state looks at their contents.
        for (int id : {IDC_MASTER_LABEL, IDC_SLAVE_LABEL, IDC_MASTER_LIST, IDC_SLAVE_LIST})
            EXPECT_TRUE(gui::visible(main, id)) << id;
        expect_initial_state(main);
    });
    EXPECT_EQ(code, 1);
}

// Titles are read by position, which fixes their order on the menu bar. The items are read by
// command ID, which fixes the text that belongs to each command but not its place.
TEST(MainDialog, MenuHoldsEveryItem) {
    run_main_dialog([](HWND main) {
        HMENU menu = GetMenu(main);
        ASSERT_NE(menu, nullptr);
        const char *titles[] = {"&Options", "&Master", "&Slave", "&Tools", "&Help"};
        // This has to hold before the loop, which uses the same index for the menu and for the
        // five expected titles.
        ASSERT_EQ(GetMenuItemCount(menu), 5);
        for (int i = 0; i < 5; ++i) {
            char title[64] = "";
            GetMenuStringA(menu, i, title, sizeof title, MF_BYPOSITION);
            EXPECT_STREQ(title, titles[i]);
        }
        struct {
            int id;
            const char *text;
        } items[] = {
            {IDM_INSTALL_FILE_MANAGER, "&Install to File manager"},
            {IDM_REMOVE_FILE_MANAGER, "&Remove from File manager"},
            {IDM_TABLE_OPTIONS, "&Qartel options"},
            {IDM_SCAN_OPTIONS, "&Scan options"},
            {IDM_EXIT, "E&xit"},
            {IDM_MASTER_SAVE_AS, "Save &As"},
            {IDM_MASTER_SAVE, "&Save"},
            {IDM_MASTER_LOAD, "&Load"},
            {IDM_SLAVE_SAVE_AS, "Save &As"},
            {IDM_SLAVE_SAVE, "&Save"},
            {IDM_SLAVE_LOAD, "&Load"},
            {IDM_SIZE_SCANNER, "&Directory size scanner"},
            {IDM_ABOUT, "&About"},
            {IDM_HELP_INDEX, "&Index"},
            {IDM_WEB_PAGE, "Ormund on the WEB"},
        };
        for (const auto &item : items) {
            // Starts empty, so an ID that the menu does not hold compares as "" with the expected
            // text and fails.
            char text[64] = "";
            // A lookup by command also searches the submenus, so the menu bar's handle is enough
            // and the table need not say where an item hangs.
            GetMenuStringA(menu, item.id, text, sizeof text, MF_BYCOMMAND);
            EXPECT_STREQ(text, item.text) << item.id;
        }
        // The separator sits just before "E&xit" in "&Options".
        HMENU options = GetSubMenu(menu, 0);
        // Positions count from 0 and include the separator. Of the six entries, index 4 is the
        // fifth, which leaves index 5 for the last item.
        ASSERT_EQ(GetMenuItemCount(options), 6);
        EXPECT_TRUE(GetMenuState(options, 4, MF_BYPOSITION) & MF_SEPARATOR);
    });
}

// Checks the bar's place in the dialog's client area first, then the place of each pane inside the
// bar, and last that a pane takes its text by message.
TEST(MainDialog, StatusBarHasFivePanesAlongTheBottom) {
    run_main_dialog([](HWND main) {
        HWND bar = status_bar_of(main);
        ASSERT_NE(bar, nullptr);
        RECT client, placed;
        GetClientRect(main, &client);
        GetWindowRect(bar, &placed);
        // GetWindowRect answers in screen coordinates. The count 2 converts the rectangle as two
        // points, its top left and bottom right corners, so that it can be compared with the
        // client area.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT *>(&placed), 2);
        EXPECT_EQ(placed.left, 0);
        EXPECT_EQ(placed.right, client.right);
        EXPECT_EQ(placed.bottom, client.bottom);
        EXPECT_EQ(placed.bottom - placed.top, 22);

        // The rows run from left to right, not by pane number. Neighbours are 8 pixels apart: pane
        // 1 starts at 4 and is 150 wide, so it ends at 154, and pane 5 starts at 162.
        struct {
            int pane;
            int x;
            int width;
        } panes[] = {{1, 4, 150}, {5, 162, 24}, {4, 194, 24}, {3, 226, 156}, {2, 390, 92}};
        for (const auto &p : panes) {
            HWND pane = GetDlgItem(bar, p.pane);
            ASSERT_NE(pane, nullptr) << p.pane;
            RECT r;
            GetWindowRect(pane, &r);
            MapWindowPoints(nullptr, bar, reinterpret_cast<POINT *>(&r), 2);
            EXPECT_EQ(r.left, p.x) << p.pane;
            EXPECT_EQ(r.right - r.left, p.width) << p.pane;
            EXPECT_EQ(r.top, 4) << p.pane;
            EXPECT_EQ(r.bottom - r.top, 14) << p.pane;
            // WM_USER + 9 + n sets pane n.
            std::string text = "pane " + std::to_string(p.pane);
            // For pane 1 this is WM_USER + 10. The text names its own pane, so a message that
            // reached a different pane would fail the check below. SendMessageA returns after the
            // bar has handled it, so the local string lives long enough.
            SendMessageA(bar, WM_USER + 9 + p.pane, 0, reinterpret_cast<LPARAM>(text.c_str()));
            EXPECT_EQ(gui::text(bar, p.pane), text);
        }
    });
}

// ---- Add and Delete ---------------------------------------------------------

TEST(MainDialog, AddAppendsTheChosenDirectories) {
    // Two different directories are needed to show that lines are appended in the order chosen,
    // and that the same directory may stand on both sides.
    std::string first = gui::fresh_directory("add-first");
    std::string second = gui::fresh_directory("add-second");
    run_main_dialog([&](HWND main) {
        gui::press(main, IDC_MASTER_ADD);
        ASSERT_TRUE(gui::choose_directory(first));
        // Each press opens a chooser for one directory, so a second directory takes a second
        // press.
        gui::press(main, IDC_MASTER_ADD);
        ASSERT_TRUE(gui::choose_directory(second));
        gui::press(main, IDC_SLAVE_ADD);
        ASSERT_TRUE(gui::choose_directory(second));
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), (Lines{first, second}));
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), (Lines{second}));

        // A drive's root comes back as the letter and the colon.
        gui::press(main, IDC_SLAVE_ADD);
        ASSERT_TRUE(gui::choose_directory("C:\\"));
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), (Lines{second, "C:"}));

        // Cancelling adds nothing and says nothing.
        gui::press(main, IDC_MASTER_ADD);
        ASSERT_TRUE(gui::cancel_directory_chooser());
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), (Lines{first, second}));
    });
}

// The chooser is told from other dialogs by its caption, and must belong to the main dialog.
TEST(MainDialog, DirectoryChooserShowsOnlyTheDirectoryAndDriveLists) {
    run_main_dialog([](HWND main) {
        gui::press(main, IDC_MASTER_ADD);
        HWND chooser = gui::find_dialog("Directory select");
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(GetWindow(chooser, GW_OWNER), main);
        for (int hidden : {1152, 1090, 1120, 1089, 1136})
            EXPECT_FALSE(gui::visible(chooser, hidden)) << hidden;
        EXPECT_TRUE(gui::visible(chooser, 1121));  // directories
        EXPECT_TRUE(gui::visible(chooser, 1137));  // drives
        // Dismisses the chooser, so that only the main dialog is left when the callback ends.
        ASSERT_TRUE(gui::cancel_directory_chooser());
    });
}

TEST(MainDialog, DeleteRemovesTheSelectedLinesAndCountsThem) {
    std::string a = gui::fresh_directory("delete-a");
    std::string b = gui::fresh_directory("delete-b");
    std::string c = gui::fresh_directory("delete-c");
    run_main_dialog([&](HWND main) {
        for (const std::string &dir : {a, b, c}) {
            gui::press(main, IDC_MASTER_ADD);
            ASSERT_TRUE(gui::choose_directory(dir));
        }
        gui::select_line(main, IDC_MASTER_LIST, 0);
        gui::select_line(main, IDC_MASTER_LIST, 1);
        gui::press(main, IDC_MASTER_DELETE);
        // The expected string joins caption, text and icon. It is matched letter for letter, with
        // the program's own spelling and the blank at the end of the text.
        EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Message | 2 - item was deleted  | information");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), (Lines{c}));
        EXPECT_TRUE(gui::no_message_box());

        // Nothing selected: said so, then the count 0.
        gui::press(main, IDC_MASTER_DELETE);
        EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Warrning | No Item was selected ! | information");
        EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Message | 0 - item was deleted  | information");
        EXPECT_EQ(gui::list_lines(main, IDC_MASTER_LIST), (Lines{c}));
    });
}

// The empty list does not cut the command short: the warning about the list is followed by the one
// about the selection and by the count. The boxes come one after another, so they are answered in
// that order.
TEST(MainDialog, DeleteFromAnEmptyListShowsThreeBoxes) {
    run_main_dialog([](HWND main) {
        for (int button : {IDC_MASTER_DELETE, IDC_SLAVE_DELETE}) {
            gui::press(main, button);
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Warrning | Empty Listbox ! | information");
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Warrning | No Item was selected ! | information");
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Message | 0 - item was deleted  | information");
            // After the third answer no further box may come up.
            EXPECT_TRUE(gui::no_message_box());
        }
    });
}

// ---- Reset, Abort, Save with an empty list ----------------------------------------

TEST(MainDialog, ResetEmptiesItsSideOnly) {
    std::string dir = gui::fresh_directory("reset");
    gui::write_file(dir + "\\one.txt", 1);
    // The list shows the stored form of the directory followed by the file name in capitals, so
    // one.txt is expected as ONE.TXT.
    const Lines files{gui::stored(dir) + "ONE.TXT"};
    run_main_dialog([&](HWND main) {
        // Both lists made, so that the common buttons are on.
        for (int add : {IDC_MASTER_ADD, IDC_SLAVE_ADD}) {
            gui::press(main, add);
            ASSERT_TRUE(gui::choose_directory(dir));
        }
        for (gui::Side side : {gui::Side::Master, gui::Side::Slave}) gui::scan_list(main, side, 1);
        ASSERT_EQ(gui::list_lines(main, IDC_MASTER_LIST), files);
        ASSERT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), files);
        // An ASSERT, because the check that these buttons go off after the reset would prove
        // nothing if they had never been on.
        for (int id : kCommonButtons) ASSERT_TRUE(gui::enabled(main, id)) << id;
        // What a load would have left behind.
        HWND bar = status_bar_of(main);
        // WM_USER + 10 is WM_USER + 9 + 1, the message that sets pane 1. The reset has to clear
        // this text.
        SendMessageA(bar, WM_USER + 10, 0, reinterpret_cast<LPARAM>("Loading Files"));

        gui::press(main, IDC_MASTER_RESET);
        EXPECT_TRUE(gui::no_message_box());
        EXPECT_TRUE(gui::list_lines(main, IDC_MASTER_LIST).empty());
        EXPECT_EQ(gui::text(main, IDC_MASTER_COUNT), "0");
        EXPECT_EQ(gui::text(main, IDC_MASTER_LABEL), "");
        EXPECT_EQ(gui::text(bar, 1), "");
        for (int id : kMasterGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
        // The master side is editable again, so the common buttons go off.
        for (int id : kCommonButtons) EXPECT_FALSE(gui::enabled(main, id)) << id;
        // The slave side is untouched.
        EXPECT_EQ(gui::list_lines(main, IDC_SLAVE_LIST), files);
        // The count is compared as well as the lines, since it is a control of its own that a
        // reset of the wrong side could clear.
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "1");

        // Now the other direction. The master side is already empty, so this shows that the slave
        // side's own button clears its list and count.
        gui::press(main, IDC_SLAVE_RESET);
        EXPECT_TRUE(gui::list_lines(main, IDC_SLAVE_LIST).empty());
        EXPECT_EQ(gui::text(main, IDC_SLAVE_COUNT), "0");
    });
}

TEST(MainDialog, AbortWithoutAScanAsksNothing) {
    run_main_dialog([](HWND main) {
        gui::press(main, IDC_ABORT_SCAN);
        EXPECT_TRUE(gui::no_message_box());
        // The one dialog still open is the main dialog itself, so the press opened nothing.
        EXPECT_EQ(gui::open_dialogs().size(), 1u);
        EXPECT_FALSE(gui::enabled(main, IDC_ABORT_SCAN));
        for (int id : kMasterGroup) EXPECT_TRUE(gui::enabled(main, id)) << id;
    });
}

// "Save &As" and "&Save" must behave alike on both sides: the box comes instead of the file
// dialog, not after it.
TEST(MainDialog, SavingAnEmptyListSaysSoAndAsksForNoFile) {
    run_main_dialog([](HWND main) {
        for (int command : {IDM_MASTER_SAVE_AS, IDM_MASTER_SAVE, IDM_SLAVE_SAVE_AS, IDM_SLAVE_SAVE}) {
            gui::menu(main, command);
            EXPECT_EQ(seen(gui::answer_next_box(IDOK)), "Message | Empty list | none") << command;
            // Only the main dialog is counted; a file dialog would make it two.
            EXPECT_EQ(gui::open_dialogs().size(), 1u) << command;
        }
    });
}

// ---- Close and open again -----------------------------------------------------------

TEST(MainDialog, ClosingAndOpeningAgainStartsAfresh) {
    std::string dir = gui::fresh_directory("reopen");
    // Moves the controls away from their starting state: directories in both lists, changed check
    // boxes, another path choice. Anything the program kept from this run would show in the second
    // one.
    INT_PTR first = run_main_dialog([&](HWND main) {
        gui::press(main, IDC_MASTER_ADD);
        ASSERT_TRUE(gui::choose_directory(dir));
        gui::press(main, IDC_SLAVE_ADD);
        ASSERT_TRUE(gui::choose_directory(dir));
        gui::set_checked(main, IDC_CHECK_FULL_PATH, false);
        gui::set_checked(main, IDC_ENABLE_CRC, true);
        gui::set_checked(main, IDC_FILL_LIST, false);
        gui::press(main, IDC_MASTER_RELATIVE_PATH);
        gui::set_text(main, IDC_MASTER_LABEL, "a label");
        gui::set_text(main, IDC_SLAVE_COUNT, "7");
        // The label, the count and these buttons are changed directly on the controls, which
        // reaches the state without running a scan.
        for (int id : kSlaveGroup) EnableWindow(GetDlgItem(main, id), FALSE);
        gui::menu(main, IDM_EXIT);  // the menu's E&xit
        // Waiting here makes sure that the menu command itself closed the dialog, so the end code
        // checked below comes from this way out.
        EXPECT_TRUE(gui::wait_destroyed(main));
    });
    EXPECT_EQ(first, 1);
    // This callback only looks. Every value set in the first run must be back at its start.
    INT_PTR second = run_main_dialog([](HWND main) { expect_initial_state(main); });
    EXPECT_EQ(second, 1);
    // The close box closes it the same way.
    INT_PTR third = run_main_dialog([](HWND main) {
        // Posted, not sent, so the call returns at once and the wait below watches the dialog go.
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(gui::wait_destroyed(main));
    });
    EXPECT_EQ(third, 1);
}

// ---- About box -------------------------------------------------------------------------

TEST(MainDialog, AboutBoxShowsItsTextsAndCloses) {
    run_main_dialog([](HWND main) {
        gui::menu(main, IDM_ABOUT);
        HWND about = gui::find_dialog("About Folvane");
        ASSERT_NE(about, nullptr);
        // The owner is checked because it ties the box to the main dialog, which is disabled while
        // the box is open.
        EXPECT_EQ(GetWindow(about, GW_OWNER), main);
        // The notice line names the release.
        EXPECT_NE(gui::text(about, IDC_ABOUT_NOTICE).find(TARVIK_VERSION), std::string::npos);
        // Only has to hold some text; what it says is not fixed by this test.
        EXPECT_FALSE(gui::text(about, IDC_ABOUT_DEVELOPER).empty());
        EXPECT_EQ(gui::text(about, IDC_ABOUT_ENGINE),
                  "QRT32 used for high speed Application data managment.");
        // The label is looked for by its text among the static controls, so neither its ID nor its
        // place matters.
        std::vector<std::string> labels = gui::child_texts(about, "Static");
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Developped by:"), labels.end());
        EXPECT_TRUE(gui::visible(about, IDOK));
        EXPECT_FALSE(IsWindowEnabled(main));  // modal
        gui::press(about, IDOK);
        EXPECT_TRUE(gui::wait_destroyed(about));
        // The main dialog must take input again once the box is gone, or the user would be locked
        // out.
        EXPECT_TRUE(IsWindowEnabled(main));
        // Cancel (Esc) closes it too.
        gui::menu(main, IDM_ABOUT);
        about = gui::find_dialog("About Folvane");
        ASSERT_NE(about, nullptr);
        gui::press(about, IDCANCEL);
        EXPECT_TRUE(gui::wait_destroyed(about));
    });
}

// ---- Tools menu --------------------------------------------------------------------------

TEST(MainDialog, ToolsMenuOpensTheSizeScannerOwnedByTheMainDialog) {
    run_main_dialog([](HWND main) {
        gui::menu(main, IDM_SIZE_SCANNER);
        // The caption ends in a blank, which is part of the name searched for.
        HWND scanner = gui::find_dialog("Directory size scanner ");
        ASSERT_NE(scanner, nullptr);
        EXPECT_EQ(GetWindow(scanner, GW_OWNER), main);
        EXPECT_FALSE(IsWindowEnabled(main));
        gui::press(scanner, IDCANCEL);  // its "E&xit"
        EXPECT_TRUE(gui::wait_destroyed(scanner));
        EXPECT_TRUE(IsWindowEnabled(main));
        // Leaving the scanner without using it must not raise a message.
        EXPECT_TRUE(gui::no_message_box());
    });
}

}  // namespace
