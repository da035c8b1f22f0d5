/*
 * Removes the selected lines of a dialog's list box and reports the number. The entry function
 * finds the control and its line count, and the loop asks the control about each position in turn.
 * Every path ends in the box with the total, even when it is 0.
 */
#include "delete_lines.h"
#include "logic/user_texts.h"

#include <cstdio>

namespace tarvik {

namespace {

void inform(HWND dialog, const char *text, const char *caption) {
    MessageBoxA(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Deletes the selected lines; each deletion moves the next line up into the
// same position, which is looked at again.
int delete_selected(HWND list, LRESULT count) {
    int deleted = 0;
    for (LRESULT i = 0; i < count;) {
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0) {
            SendMessageA(list, LB_DELETESTRING, i, 0);
            // Lowered with each deletion, so the loop still ends at the last remaining line.
            --count;
            ++deleted;
        } else {
            ++i;
        }
    }
    return deleted;
}

}  // namespace

void delete_selected_lines(HWND dialog, int list_id) {
    HWND list = GetDlgItem(dialog, list_id);
    // A missing control is treated like a failed count: no warning is shown, just the closing
    // total of 0.
    LRESULT count = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : LB_ERR;
    int deleted = 0;
    if (count == 0) {
        inform(dialog, "Empty Listbox !", kWarrningCaption);
        inform(dialog, "No Item was selected !", kWarrningCaption);
    } else if (count != LB_ERR) {
        deleted = delete_selected(list, count);
        if (deleted == 0) inform(dialog, "No Item was selected !", kWarrningCaption);
    }
    char text[48];
    std::snprintf(text, sizeof text, "%d - item was deleted ", deleted);
    inform(dialog, text, kMessageCaption);
}

}  // namespace tarvik
