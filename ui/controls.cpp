/*
 * Fills list boxes, keeps their horizontal extent in step with their text, and reads and sets
 * simple dialog controls. Widths come from a LineMeter, which holds the list's device context and
 * font while lines are measured. A full fill or a recount sets the extent outright, while the
 * widening functions compare with the extent already set and only ever raise it.
 */
#include "ui/controls.h"

namespace ui {

namespace {

// A little room past the last character, for the focus frame of the line.
constexpr int kExtentMargin = 4;

std::string line_at(HWND list, LRESULT index) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length <= 0) return std::string();
    // One byte more than the length, because LB_GETTEXT also writes a terminator; the resize below
    // drops it again.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&line[0]));
    line.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return line;
}

// Measures lines in the list's own font.
class LineMeter {
public:
    // A context fresh from GetDC has the system font selected, so the list's own font must go in
    // before measuring. A list that answers no font draws in the system font, and the context is
    // then right as it is.
    explicit LineMeter(HWND list) : list_(list), dc_(GetDC(list)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
        if (dc_ && font) previous_ = SelectObject(dc_, font);
    }
    ~LineMeter() {
        if (!dc_) return;
        // The font belongs to the list, so the earlier one goes back before the context is
        // released.
        if (previous_) SelectObject(dc_, previous_);
        ReleaseDC(list_, dc_);
    }
    LineMeter(const LineMeter &) = delete;
    LineMeter &operator=(const LineMeter &) = delete;

    int width(const std::string &line, int tab_stop) const {
        if (!dc_ || line.empty()) return 0;
        int stops[1] = {tab_stop};
        // With a tab stop of 0 no stops are passed, and tabs would count at the system's default
        // spacing.
        DWORD size = GetTabbedTextExtentA(dc_, line.c_str(), static_cast<int>(line.size()), tab_stop > 0 ? 1 : 0,
                                          tab_stop > 0 ? stops : nullptr);
        return LOWORD(size);
    }

private:
    HWND list_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// The margin is added only to a real width: 200 gives an extent of 204, while 0 stays 0 and leaves
// nothing to scroll.
void set_extent(HWND list, int widest) {
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest > 0 ? widest + kExtentMargin : 0), 0);
}

}  // namespace

int line_width(HWND list, const std::string &line, int tab_stop) { return LineMeter(list).width(line, tab_stop); }

void set_horizontal_extent(HWND list, int tab_stop) {
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR) return;
    LineMeter meter(list);
    int widest = 0;
    for (LRESULT i = 0; i < count; ++i) {
        int width = meter.width(line_at(list, i), tab_stop);
        if (width > widest) widest = width;
    }
    set_extent(list, widest);
}

void widen_horizontal_extent(HWND list, const std::string &line, int tab_stop) {
    int width = line_width(list, line, tab_stop) + kExtentMargin;
    if (width > static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)))
        SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

void widen_horizontal_extent(HWND list, const std::vector<std::string> &lines, int tab_stop) {
    int widest = 0;
    {
        // One meter serves the whole batch, so the device context and font are fetched once and
        // not for every line.
        LineMeter meter(list);
        for (const std::string &line : lines) {
            const int width = meter.width(line, tab_stop);
            if (width > widest) widest = width;
        }
    }
    // Equal is wide enough: with an extent of 300, a widest line of 296 changes nothing and one of
    // 297 sets 301.
    if (widest + kExtentMargin > static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)))
        set_extent(list, widest);
}

void fill_list_box(HWND list, const std::vector<std::string> &lines, int tab_stop) {
    // Capturing by reference is sound because the lambda is used only during this call, while
    // lines is still alive.
    fill_list_box(list, lines.size(), [&lines](size_t n) { return lines[n]; }, tab_stop);
}

// The line_at parameter hides the helper of that name above. Each line is made, added and measured
// in one pass, so the text need not be read back from the list.
void fill_list_box(HWND list, size_t count, const std::function<std::string(size_t)> &line_at, int tab_stop) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Room for every line at once: a list box that grows a few lines at a
    // time copies its whole index again and again.
    SendMessageA(list, LB_INITSTORAGE, count, count * 64);
    int widest = 0;
    {
        LineMeter meter(list);
        for (size_t n = 0; n < count; ++n) {
            const std::string line = line_at(n);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            int width = meter.width(line, tab_stop);
            if (width > widest) widest = width;
        }
    }
    set_extent(list, widest);
    // Turning redraw on again does not repaint by itself, hence the InvalidateRect after it.
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

std::string control_text(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthA(control);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(control, text.data(), length + 1);
    // The length asked for first can be larger than the text really copied, so the count from
    // GetWindowTextA decides.
    return std::string(text.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

// The third state of a three-state box, BST_INDETERMINATE, counts as not checked.
bool is_checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void set_check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void tell(HWND owner, const char *text) { MessageBoxA(owner, text, "Message", MB_OK | MB_ICONINFORMATION); }

}  // namespace ui
