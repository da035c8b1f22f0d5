// The "Status" window class.
#include "status_bar.h"

namespace tarvik {

namespace {

constexpr const char *kClassName = "Status";
constexpr int kBarHeight = 22;
constexpr int kPaneTop = 4;
constexpr int kPaneCount = 5;

struct Pane {
    int id;
    int x;
    int width;
};

// Left to right.  A pane's id is its number n, fixed by the message
// WM_USER + 9 + n its senders use; its place on the bar is layout only.  So
// the bar reads 1, 5, 4, 3, 2: the wide message pane 1 ("Comparing", "Loading
// Files") at the left, the two small spare panes 5 and 4 (nothing sets them),
// the scan pane 3 ("Master ", "Sorting table..") and the count pane 2 at the
// right end.
const Pane kPanes[kPaneCount] = {
    {1, 4, 150}, {5, 162, 24}, {4, 194, 24}, {3, 226, 156}, {2, 390, 92},
};

int pane_height() { return kBarHeight - 8; }

void create_panes(HWND bar, HINSTANCE instance) {
    for (const Pane &pane : kPanes) {
        CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTER, pane.x, kPaneTop, pane.width,
                      pane_height(), bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(pane.id)),
                      instance, nullptr);
    }
}

// Keeps the bar at the bottom of its dialog, as wide as the client area.
void fit_to_parent(HWND bar) {
    HWND dialog = GetParent(bar);
    RECT client, now;
    if (!dialog || !GetClientRect(dialog, &client) || !GetWindowRect(bar, &now)) return;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&now), 2);
    const int y = client.bottom - kBarHeight;
    if (now.left == 0 && now.top == y && now.right == client.right &&
        now.bottom == y + kBarHeight)
        return;  // already there: moving again would only size it again
    MoveWindow(bar, 0, y, client.right, kBarHeight, TRUE);
}

void pass_font(HWND bar, WPARAM font, LPARAM redraw) {
    for (const Pane &pane : kPanes) SendDlgItemMessageA(bar, pane.id, WM_SETFONT, font, redraw);
}

// Top and left edges dark grey, right and bottom edges white.
void sunken_frame(HDC dc, int left, int top, int right, int bottom, HPEN dark, HPEN light) {
    HGDIOBJ old = SelectObject(dc, dark);
    MoveToEx(dc, left, bottom, nullptr);
    LineTo(dc, left, top);
    LineTo(dc, right, top);
    SelectObject(dc, light);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    SelectObject(dc, old);
}

void paint(HWND bar) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT r;
    GetClientRect(bar, &r);
    HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    sunken_frame(dc, 0, 0, r.right - 2, r.bottom - 2, dark, light);
    const int bottom = kPaneTop + pane_height();
    for (const Pane &pane : kPanes) {
        const int right = pane.x + pane.width;
        sunken_frame(dc, pane.x - 4, kPaneTop - 4, right + 3, bottom + 3, dark, light);
        sunken_frame(dc, pane.x - 2, kPaneTop - 2, right + 2, bottom + 2, dark, light);
        sunken_frame(dc, pane.x - 1, kPaneTop - 1, right + 1, bottom + 1, dark, light);
    }
    DeleteObject(dark);
    DeleteObject(light);
    EndPaint(bar, &ps);
}

bool is_pane_message(UINT message) { return message >= kStatusPane1 && message <= kStatusPane5; }

LRESULT CALLBACK status_bar_proc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        create_panes(bar, reinterpret_cast<const CREATESTRUCTA *>(lparam)->hInstance);
        return 0;
    case WM_SIZE:
        fit_to_parent(bar);
        return 0;
    case WM_SETFONT:
        pass_font(bar, wparam, lparam);
        return 0;
    case WM_PAINT:
        paint(bar);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // The panes keep the colours the system gives them.
        return 0;
    default:
        break;
    }
    if (is_pane_message(message)) {
        int pane = static_cast<int>(message - kStatusPane1) + 1;
        SetDlgItemTextA(bar, pane, reinterpret_cast<const char *>(lparam));
        return 0;
    }
    return DefWindowProcA(bar, message, wparam, lparam);
}

bool register_class(HINSTANCE instance) {
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kClassName, &existing)) return true;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = status_bar_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

HWND create_status_bar(HWND dialog) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    if (!register_class(instance)) return nullptr;
    RECT client;
    GetClientRect(dialog, &client);
    HWND bar = CreateWindowA(kClassName, "", WS_CHILD | WS_VISIBLE, 0, client.bottom - kBarHeight,
                             client.right, kBarHeight, dialog, nullptr, instance, nullptr);
    // The panes write in the dialog's font, not the system font.
    if (bar) SendMessageA(bar, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    return bar;
}

void set_status_text(HWND bar, UINT pane_message, const char *text) {
    if (bar) SendMessageA(bar, pane_message, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace tarvik
