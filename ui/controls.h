// Small jobs on dialog controls that the comparer and the size scanner both
// do: filling a list box, letting its horizontal scroll bar reach its longest
// line, reading a check box, telling the user something.
#ifndef UI_CONTROLS_H
#define UI_CONTROLS_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

// Replaces the lines of a list box, without repainting line by line, and
// sets its horizontal extent to its longest line.  tab_stop: the pixel
// position of the list's one tab stop, 0 when its lines hold no tabs.
void fill_list_box(HWND list, const std::vector<std::string> &lines, int tab_stop = 0);
// The same for `count` lines made one at a time (a list of a million files
// need not be held twice).
void fill_list_box(HWND list, size_t count, const std::function<std::string(size_t)> &line_at, int tab_stop = 0);

// The width in pixels of a line as the list box draws it, in its font.
int line_width(HWND list, const std::string &line, int tab_stop = 0);
// Makes the horizontal extent of a list box as wide as its longest line, so
// that its horizontal scroll bar reaches the end of every line.
void set_horizontal_extent(HWND list, int tab_stop = 0);
// Widens the extent, when needed, for one line just added, or for a batch.
void widen_horizontal_extent(HWND list, const std::string &line, int tab_stop = 0);
void widen_horizontal_extent(HWND list, const std::vector<std::string> &lines, int tab_stop = 0);

// The whole text of a control, however long (a path or a list cut short would
// be another one).
std::string control_text(HWND dialog, int id);

bool is_checked(HWND dialog, int id);
void set_check(HWND dialog, int id, bool on);

// The information box most commands end with: caption "Message", one OK.
void tell(HWND owner, const char *text);

}  // namespace ui

#endif
