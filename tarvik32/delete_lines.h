#ifndef TARVIK32_DELETE_LINES_H
#define TARVIK32_DELETE_LINES_H

#include <windows.h>

namespace tarvik {

// Deletes the selected lines of a list box of the dialog and says how many
// went ("Empty Listbox !" and "No Item was selected !" first when there was
// nothing to delete).  Only the list box changes, never a table.
void delete_selected_lines(HWND dialog, int list_id);

}  // namespace tarvik

#endif
