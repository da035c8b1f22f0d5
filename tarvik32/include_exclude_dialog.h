// The filter lists in the running comparer: the filter base opened with the
// main dialog, and dialog 113 "Include/Exclude dialog" that edits them.
#ifndef TARVIK32_INCLUDE_EXCLUDE_DIALOG_H
#define TARVIK32_INCLUDE_EXCLUDE_DIALOG_H

#include <windows.h>

namespace tarvik {

// Opens the filter base file once per process, from the main dialog's
// initialisation.  The file lies in the directory current at the first
// opening; a failure says nothing, and the next opening tries again, but
// for a file too large to be loaded, which a box owned by owner names, once
// per process.
void open_filter_base_once(HWND owner);

// Runs dialog 113 owned by owner; answers 1.  "&OK" stores the three lists
// and writes the base file (making the base on the first use).
INT_PTR run_include_exclude_dialog(HWND owner);

}  // namespace tarvik

#endif
