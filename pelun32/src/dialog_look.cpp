#include "dialog_look.h"

namespace {
const COLORREF kDialogGrey = RGB(194, 194, 194);
}

bool CenterOnScreen(HWND window, WindowPlace &place) {
    place = WindowPlace();
    RECT rect;
    if (!GetWindowRect(window, &rect)) return false;
    place.width = rect.right - rect.left;
    place.height = rect.bottom - rect.top;
    // Signed division truncating toward zero, so an oversized window lands
    // at a negative position, centred all the same.
    place.x = (GetSystemMetrics(SM_CXSCREEN) - place.width) / 2;
    place.y = (GetSystemMetrics(SM_CYSCREEN) - place.height) / 2;
    return true;
}

void ShowCentred(HWND window) {
    WindowPlace place;
    if (CenterOnScreen(window, place))
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOW);
}

INT_PTR DialogColours(HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, kDialogGrey);
    return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
}
