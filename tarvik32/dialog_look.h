// The look every dialog of the comparer shares (common_look.h), with the
// comparer's own icon.
#ifndef TARVIK32_DIALOG_LOOK_H
#define TARVIK32_DIALOG_LOOK_H

#include <windows.h>

#include "ui/common_look.h"

namespace tarvik {

using ui::center_and_show;
using ui::common_colours;
using ui::set_class_icon;

// Sets the icon of the dialog's window class to the library's icon 108.
void set_class_icon(HWND dialog);

}  // namespace tarvik

#endif
