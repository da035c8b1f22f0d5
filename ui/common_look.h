// The look every dialog of the comparer and of the size scanner shares:
// centred on the screen, the library's icon, black text on light grey.
#ifndef UI_COMMON_LOOK_H
#define UI_COMMON_LOOK_H

#include <windows.h>

#include "ui/placement.h"

namespace ui {

// Where the window goes to sit in the middle of the screen, its size kept;
// false (and all zero) when the window's rectangle cannot be read.
bool CenterOnScreen(HWND window, Placement *place);
// CenterOnScreen, then moves the window there and shows it.
void center_and_show(HWND window);
// Sets the icon of the dialog's window class to the icon resource of the
// given module; the class keeps its icon when that one cannot be loaded.
void set_class_icon(HWND dialog, HINSTANCE instance, const char *icon);
// Answers a colour request with black text on RGB(194, 194, 194) and the
// stock light grey brush; null for requests the common look leaves alone.
INT_PTR common_colours(UINT message, WPARAM device_context);
// True for the colour requests of the dialog, its static texts and buttons.
bool is_colour_request(UINT message);

}  // namespace ui

#endif
