/*
 * Runs modal dialogs from a table of handlers. run_dialog passes the table and the caller's
 * parameter through the one LPARAM the system offers; handlers_proc stores the table in the dialog
 * at WM_INITDIALOG, and later messages fetch it from there. Both paths end in
 * handle_dialog_message, which picks the handler or a default.
 */
#include "ui/dialog_proc.h"

#include "ui/common_look.h"

namespace ui {

INT_PTR handle_dialog_message(const DialogHandlers &handlers, HWND dialog, UINT message, WPARAM wparam,
                              LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        return handlers.start ? handlers.start(dialog, lparam) : TRUE;
    case WM_COMMAND:
        if (handlers.command) handlers.command(dialog, LOWORD(wparam), HIWORD(wparam));
        return FALSE;
    case WM_CLOSE:
        if (handlers.close) handlers.close(dialog);
        else EndDialog(dialog, 1);
        return TRUE;
    default:
        // For a colour request the answer is the brush itself, which a dialog procedure returns
        // directly; other messages get 0, meaning not handled.
        return common_colours(message, wparam);
    }
}

namespace {

// Lives on run_dialog's stack, which is enough because it is read only at WM_INITDIALOG, while
// DialogBoxParamA is still running. Only the handlers pointer is kept after that.
struct Start {
    const DialogHandlers *handlers;
    LPARAM parameter;
};

// The handlers ride in the dialog's DWLP_USER slot from WM_INITDIALOG on;
// the few messages before it get the system's default answer.
INT_PTR CALLBACK handlers_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const Start &start = *reinterpret_cast<const Start *>(lparam);
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(start.handlers));
        return handle_dialog_message(*start.handlers, dialog, message, wparam, start.parameter);
    }
    const auto *handlers = reinterpret_cast<const DialogHandlers *>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!handlers) return FALSE;
    return handle_dialog_message(*handlers, dialog, message, wparam, lparam);
}

}  // namespace

INT_PTR run_dialog(HINSTANCE instance, int template_id, HWND owner, const DialogHandlers &handlers,
                   LPARAM parameter) {
    Start start{&handlers, parameter};
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(template_id), owner, handlers_proc,
                           reinterpret_cast<LPARAM>(&start));
}

}  // namespace ui
