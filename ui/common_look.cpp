/*
 * Gives dialogs their position, class icon and colours. Centring reads the window's rectangle and
 * the primary screen's size, leaves the arithmetic to centred_on_screen, and moves the window
 * before showing it, so that it does not appear in one place and jump to another.
 */
#include "ui/common_look.h"

namespace ui {

bool CenterOnScreen(HWND window, Placement *place) {
    if (!place) return false;
    *place = Placement{};
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    *place = centred_on_screen(r.left, r.top, r.right, r.bottom, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
    return true;
}

void center_and_show(HWND window) {
    Placement place;
    // When the rectangle cannot be read the window is still shown, just where it already is.
    if (CenterOnScreen(window, &place))
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOW);
}

void set_class_icon(HWND dialog, HINSTANCE instance, const char *icon) {
    HICON loaded = LoadIconA(instance, icon);
    if (loaded) SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(loaded));
}

bool is_colour_request(UINT message) {
    return message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN;
}

INT_PTR common_colours(UINT message, WPARAM device_context) {
    if (!is_colour_request(message)) return 0;
    HDC dc = reinterpret_cast<HDC>(device_context);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(194, 194, 194));
    // A stock brush belongs to the system, so nobody has to delete it after the message.
    return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
}

}  // namespace ui
