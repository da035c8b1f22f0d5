// A side's list box while it shows more files than a table holds.  A list box
// that keeps a million lines of its own costs seconds to fill and about 160
// bytes a line; this one keeps none: it only counts its lines, draws those in
// view from the side's list and answers LB_GETTEXT and LB_GETTEXTLEN from it,
// so that every reader of the list's lines still reads them.  It takes the
// place (id, position, style, font, tab order) of the dialog's own list box,
// which comes back as soon as the side holds lines of its own again.
#ifndef TARVIK32_FILE_LINES_BOX_H
#define TARVIK32_FILE_LINES_BOX_H

#include <windows.h>

#include "compare/file_list.h"
#include "list_sides.h"

namespace tarvik {

// Shows the side's files, one line each (directory and name), drawn from the
// side's list.  False when no such box could be made or counted: the side's
// own list box is then in place, unchanged.
bool show_files_of_list(HWND dialog, const ListSide &side, const compare::FileList &files);

// The side's list box with lines of its own (directories, "Scanned!", a
// table's files): the dialog's own kind of list box, put back if the side
// showed a list.
HWND side_lines_box(HWND dialog, const ListSide &side);

// The main dialog's WM_DRAWITEM for such a box; false for any other control.
bool draw_file_line(const DRAWITEMSTRUCT &item);

}  // namespace tarvik

#endif
