// The comparer's main dialog for the scenarios (see main_dialog_session.h).
#include "main_dialog_session.h"

#include <gtest/gtest.h>

namespace gui {

INT_PTR run_main_dialog(const std::function<void(HWND)> &steps) {
    return drive([] { return static_cast<INT_PTR>(TARVIK32_DlgBox()); },
                 [&] {
                     HWND main = find_dialog(kMainCaption);
                     // The assertion returns from this lambda only: the steps are skipped, and the
                     // caller still gets a result from drive.
                     ASSERT_NE(main, nullptr) << "the main dialog did not open";
                     steps(main);
                     // The steps may have closed the dialog themselves; otherwise it is ended here
                     // so that TARVIK32_DlgBox can return.
                     if (IsWindow(main)) press(main, IDC_EXIT);
                 });
}

std::string stored(const std::string &root, const std::string &below) {
    // Drops the drive letter and colon, then upper-cases the rest: root "C:\t\m" with "a.txt"
    // gives "\T\M\A.TXT". The root must have at least two characters, or substr throws.
    std::string form = root.substr(2) + "\\" + below;
    CharUpperBuffA(&form[0], static_cast<DWORD>(form.size()));
    return form;
}

void add_line(HWND dialog, int list, const std::string &line) {
    SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

std::string seen(const MessageBoxInfo &box) {
    if (!box) return "(no box)";
    return box.caption + " | " + box.text + " | " + icon_name(box.icon);
}

std::string status_text(HWND dialog, int pane) {
    // The bar is found by its window class, "Status", among the dialog's direct children.
    HWND bar = FindWindowExA(dialog, nullptr, "Status", nullptr);
    return bar ? text(bar, pane) : "(no status bar)";
}

// ---- Scans ---------------------------------------------------------------------------

namespace {

constexpr int kCountPane = 2;
constexpr int kScanPane = 3;

}  // namespace

int list_of(Side side) { return side == Side::Master ? IDC_MASTER_LIST : IDC_SLAVE_LIST; }
int count_of(Side side) { return side == Side::Master ? IDC_MASTER_COUNT : IDC_SLAVE_COUNT; }
int create_of(Side side) { return side == Side::Master ? IDC_MASTER_CREATE : IDC_SLAVE_CREATE; }

std::string counts_text(int lines, int files) {
    return std::to_string(lines) + " Directory and " + std::to_string(files) + " Files were scanned";
}

// The list is filled, and the count set, by the dialog thread in one step
// after the boxes of the end: until both show, the scan still counts as
// running and the commands that need it ended are refused.
bool wait_scan_end(HWND main, Side side, const std::vector<std::string> &given, int files, int timeout_ms) {
    return wait_until(
        [&] {
            // The count alone could still be that of an earlier scan of as many files, so the list
            // must also differ from the given lines. A scan that ends with exactly those lines
            // would run into the timeout.
            return !enabled(main, IDC_ABORT_SCAN) && status_text(main, kScanPane).empty() &&
                   status_text(main, kCountPane).empty() && text(main, count_of(side)) == std::to_string(files) &&
                   list_lines(main, list_of(side)) != given;
        },
        timeout_ms);
}

MessageBoxInfo scan_list(HWND main, Side side, int files) {
    // Taken before the button is pressed, as the state the finished list must differ from.
    const std::vector<std::string> given = list_lines(main, list_of(side));
    press(main, create_of(side));
    MessageBoxInfo counts = answer_next_box(IDOK);
    // EXPECT lets the function go on after a timeout, so the caller still receives the box.
    EXPECT_TRUE(wait_scan_end(main, side, given, files))
        << "the scan did not show its end with " << files << " files; the box: " << seen(counts);
    return counts;
}

bool wait_scan_aborted(HWND main, int timeout_ms) {
    return wait_until([&] { return !enabled(main, IDC_ABORT_SCAN) && status_text(main, kCountPane) == "Aborted"; },
                      timeout_ms);
}

bool abort_scan(HWND main) {
    press(main, IDC_ABORT_SCAN);
    MessageBoxInfo question = wait_message_box_saying("Do you really want to abort");
    // If the question could not be answered, the wait is skipped and the result is false at once.
    return answer(question, IDYES) && wait_scan_aborted(main);
}

}  // namespace gui
