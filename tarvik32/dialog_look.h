// The look every dialog of the comparer shares: centred on the screen, the
// library's icon, black text on light grey.
#ifndef TARVIK32_DIALOG_LOOK_H
#define TARVIK32_DIALOG_LOOK_H

#include <windows.h>

#include "core/placement.h"

namespace tarvik {

// Where the window goes to sit in the middle of the screen, its size kept;
// false (and all zero) when the window's rectangle cannot be read.
bool CenterOnScreen(HWND window, Placement *place);
// CenterOnScreen, then moves the window there and shows it.
void center_and_show(HWND window);
// Sets the icon of the dialog's window class to the library's icon 108.
void set_class_icon(HWND dialog);
// Answers a colour request with black text on RGB(194, 194, 194) and the
// stock light grey brush; null for requests the common look leaves alone.
INT_PTR common_colours(UINT message, WPARAM device_context);
// True for the colour requests of the dialog, its static texts and buttons.
bool is_colour_request(UINT message);

}  // namespace tarvik

#endif
