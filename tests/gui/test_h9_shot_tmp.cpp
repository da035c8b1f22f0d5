/*
 * Holds the "File Usage " dialog on screen twice, freshly opened and after a search, for
 * screenshots; only the dialog's opening is asserted.
 */
#include <windows.h>
#include <gtest/gtest.h>
#include "driver.h"
#include "main_dialog_session.h"
TEST(H9Shot, FileUsage) {
    std::string root = gui::fresh_directory("shot-tree");
    for (const char *n : {"alpha.txt", "beta.doc", "gamma.dat", "delta.bin"}) gui::write_file(root + "\\" + n, 100);
    gui::run_main_dialog([&](HWND main) {
        SendDlgItemMessageA(main, IDC_MASTER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
        gui::press(main, IDC_MASTER_CREATE);
        gui::answer_next_box(IDOK);
        // The counts box is answered before this wait; the scan counts as over once Abort is
        // disabled again.
        gui::wait_until([&] { return gui::enabled(main, IDC_FILE_USAGE) && !gui::enabled(main, IDC_ABORT_SCAN); });
        gui::press(main, IDC_FILE_USAGE);
        HWND usage = gui::find_dialog("File Usage ");
        ASSERT_TRUE(usage);
        Sleep(4000);  // first shot: as opened
        // Mode 0 is "After date", so files written moments ago are hits against a date in 2001.
        SendDlgItemMessageA(usage, IDC_USAGE_MODE, CB_SETCURSEL, 0, 0);
        gui::set_text(usage, IDC_USAGE_YEAR, "2001");
        gui::press(usage, IDC_USAGE_SEARCH);
        gui::answer_next_box(IDOK);
        Sleep(5000);  // second shot: with hits
    });
}
