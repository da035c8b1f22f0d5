// The "Status" window class: a bar along the bottom edge of a dialog with
// five text panes.  Pane n takes its text from the message
// WM_USER + 9 + n with the text in the long parameter.
#ifndef TARVIK32_STATUS_BAR_H
#define TARVIK32_STATUS_BAR_H

#include <windows.h>

namespace tarvik {

constexpr UINT kStatusPane1 = WM_USER + 10;
constexpr UINT kStatusPane2 = WM_USER + 11;
constexpr UINT kStatusPane3 = WM_USER + 12;
constexpr UINT kStatusPane4 = WM_USER + 13;
constexpr UINT kStatusPane5 = WM_USER + 14;

// Registers the class for the dialog's module when it is not yet, creates the
// bar at the bottom of the dialog and answers it (null on failure).
HWND create_status_bar(HWND dialog);
// Sends a pane its text (bar may be null: nothing happens).
void set_status_text(HWND bar, UINT pane_message, const char *text);

}  // namespace tarvik

#endif
