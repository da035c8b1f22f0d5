#include "file_lines_box.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "module_state.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

// The horizontal extent is measured on the lines of most characters only:
// measuring a million lines in the dialog's thread would freeze it again.
constexpr size_t kMeasuredLines = 32;
constexpr int kExtentMargin = 4;
constexpr int kTextIndent = 1;

WNDPROC previous_procs[2] = {nullptr, nullptr};

WNDPROC &previous_proc(const ListSide &side) { return previous_procs[side.side == Side::Master ? 0 : 1]; }

const ListSide *side_of_box(UINT id) {
    if (id == static_cast<UINT>(kMasterSide.list)) return &kMasterSide;
    if (id == static_cast<UINT>(kSlaveSide.list)) return &kSlaveSide;
    return nullptr;
}

bool draws_from_list(HWND box) { return (GetWindowLongPtrA(box, GWL_STYLE) & LBS_NODATA) != 0; }

// Line `index` (from 0) of the side's list; false when the list has no such
// line (it may have gone while the box still counts its lines).
bool file_line(const ListSide &side, size_t index, std::string &line) {
    const compare::FileList *files = side_list(side);
    if (!files || index >= files->size()) return false;
    const uint32_t position = static_cast<uint32_t>(index + 1);
    line.assign(files->directory(position));
    line.append(files->name(position));
    return true;
}

LRESULT answer_text(const ListSide &side, HWND box, UINT message, WPARAM index, LPARAM buffer) {
    const LRESULT count = CallWindowProcA(previous_proc(side), box, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR || index >= static_cast<WPARAM>(count)) return LB_ERR;
    std::string line;
    file_line(side, index, line);  // empty once the list has gone
    if (message == LB_GETTEXT) {
        if (!buffer) return LB_ERR;
        std::memcpy(reinterpret_cast<char *>(buffer), line.c_str(), line.size() + 1);
    }
    return static_cast<LRESULT>(line.size());
}

LRESULT CALLBACK file_lines_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    const ListSide *side = side_of_box(static_cast<UINT>(GetDlgCtrlID(box)));
    if (!side) return DefWindowProcA(box, message, wparam, lparam);
    if (message == LB_GETTEXT || message == LB_GETTEXTLEN) return answer_text(*side, box, message, wparam, lparam);
    return CallWindowProcA(previous_proc(*side), box, message, wparam, lparam);
}

int font_height(HWND box, HFONT font) {
    HDC dc = GetDC(box);
    if (!dc) return 0;
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    const int height = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
    if (previous) SelectObject(dc, previous);
    ReleaseDC(box, dc);
    return height;
}

// A list box like `old` in every way but `drawn` (lines drawn from the
// side's list, or lines of its own), in its place; `old` goes.  `old` when
// none could be made.
HWND replace_box(HWND dialog, HWND old, const ListSide &side, bool drawn) {
    const LONG_PTR kDrawnStyle = LBS_OWNERDRAWFIXED | LBS_NODATA;
    // The scroll bars of both: a list box hides a scroll bar it does not
    // need by taking its style away.
    LONG_PTR style = GetWindowLongPtrA(old, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL;
    style = drawn ? (style | kDrawnStyle) & ~static_cast<LONG_PTR>(LBS_HASSTRINGS | LBS_SORT)
                  : style & ~kDrawnStyle;
    RECT place{};
    GetWindowRect(old, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&place), 2);
    HWND box = CreateWindowExA(static_cast<DWORD>(GetWindowLongPtrA(old, GWL_EXSTYLE)), "ListBox", "",
                               static_cast<DWORD>(style), place.left, place.top, place.right - place.left,
                               place.bottom - place.top, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(side.list)), module().instance, nullptr);
    if (!box) return old;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(old, WM_GETFONT, 0, 0));
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (drawn) {
        // An owner-drawn box takes its line height from no font of its own.
        const int height = font_height(box, font);
        if (height > 0) SendMessageA(box, LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
        previous_proc(side) = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(file_lines_proc)));
    }
    const bool focused = GetFocus() == old;
    SetWindowPos(box, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // its place in the tab order
    DestroyWindow(old);
    if (focused) SetFocus(box);
    return box;
}

// The widest of the lines with most characters, as the box draws them.
int widest_long_line(HWND box, const compare::FileList &files) {
    std::vector<std::pair<size_t, uint32_t>> longest;  // characters, position
    for (uint32_t position = 1; position <= files.size(); ++position) {
        const size_t length = files.directory(position).size() + files.name(position).size();
        if (longest.size() == kMeasuredLines && length <= longest.front().first) continue;
        if (longest.size() == kMeasuredLines) {
            std::pop_heap(longest.begin(), longest.end(), std::greater<>());
            longest.pop_back();
        }
        longest.emplace_back(length, position);
        std::push_heap(longest.begin(), longest.end(), std::greater<>());
    }
    int widest = 0;
    for (const auto &line : longest) {
        const std::string text = std::string(files.directory(line.second)) + std::string(files.name(line.second));
        widest = std::max(widest, ui::line_width(box, text));
    }
    return widest;
}

}  // namespace

bool show_files_of_list(HWND dialog, const ListSide &side, const compare::FileList &files) {
    HWND own = GetDlgItem(dialog, side.list);
    if (!own) return false;
    HWND box = draws_from_list(own) ? own : replace_box(dialog, own, side, true);
    if (!draws_from_list(box)) return false;
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    const LRESULT set = SendMessageA(box, LB_SETCOUNT, files.size(), 0);
    if (set == LB_ERR || set == LB_ERRSPACE) {
        side_lines_box(dialog, side);
        return false;
    }
    const int widest = widest_long_line(box, files);
    SendMessageA(box, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest > 0 ? widest + kExtentMargin : 0), 0);
    InvalidateRect(box, nullptr, TRUE);
    return true;
}

HWND side_lines_box(HWND dialog, const ListSide &side) {
    HWND box = GetDlgItem(dialog, side.list);
    if (!box || !draws_from_list(box)) return box;
    return replace_box(dialog, box, side, false);
}

bool draw_file_line(const DRAWITEMSTRUCT &item) {
    const ListSide *side = side_of_box(item.CtlID);
    if (item.CtlType != ODT_LISTBOX || !side || !draws_from_list(item.hwndItem)) return false;
    RECT area = item.rcItem;
    if (item.itemAction == ODA_FOCUS) {
        DrawFocusRect(item.hDC, &area);
        return true;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    std::string line;
    if (item.itemID != static_cast<UINT>(-1)) file_line(*side, item.itemID, line);
    ExtTextOutA(item.hDC, area.left + kTextIndent, area.top, ETO_OPAQUE | ETO_CLIPPED, &area, nullptr, 0, nullptr);
    if (line.find('\t') == std::string::npos)
        ExtTextOutA(item.hDC, area.left + kTextIndent, area.top, ETO_CLIPPED, &area, line.c_str(),
                    static_cast<UINT>(line.size()), nullptr);
    else
        TabbedTextOutA(item.hDC, area.left + kTextIndent, area.top, line.c_str(), static_cast<int>(line.size()), 0,
                       nullptr, area.left + kTextIndent);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &area);
    return true;
}

}  // namespace tarvik
