/*
 * Gives a dialog's window class the icon from this module's resources.
 */
#include "dialog_look.h"

#include "module_state.h"
#include "tarvik32_resource.h"

namespace tarvik {

void set_class_icon(HWND dialog) {
    set_class_icon(dialog, module().instance, MAKEINTRESOURCEA(IDI_TARVIK));
}

}  // namespace tarvik
