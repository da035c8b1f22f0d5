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
        return common_colours(message, wparam);
    }
}

}  // namespace ui
