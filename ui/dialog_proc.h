// The dialog procedure as every dialog of the comparer has it: its start,
// its commands, its close, and the common colours for everything else.
#ifndef UI_DIALOG_PROC_H
#define UI_DIALOG_PROC_H

#include <windows.h>

namespace ui {

struct DialogHandlers {
    // WM_INITDIALOG: answers what the procedure answers (TRUE: the system
    // puts the focus on the first control; FALSE: the start has set it).
    INT_PTR (*start)(HWND dialog, LPARAM parameter);
    void (*command)(HWND dialog, int id, int notification);
    // WM_CLOSE; null: the dialog ends with code 1.
    void (*close)(HWND dialog);
};

// The answer of a dialog procedure written with these handlers.
INT_PTR handle_dialog_message(const DialogHandlers &handlers, HWND dialog, UINT message, WPARAM wparam,
                              LPARAM lparam);

// Runs the modal dialog of a template with these handlers (they must live
// as long as the dialog); parameter goes to start.  Answers the end code.
INT_PTR run_dialog(HINSTANCE instance, int template_id, HWND owner, const DialogHandlers &handlers,
                   LPARAM parameter = 0);

}  // namespace ui

#endif
