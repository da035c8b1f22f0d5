// The table size settings in the running comparer and their dialog
// IDD_TABLE_OPTIONS, "Data Manager Option's Setup", which holds the
// compare's time tolerance too (time_tolerance_controls.h).
#ifndef TARVIK32_TABLE_OPTIONS_DIALOG_H
#define TARVIK32_TABLE_OPTIONS_DIALOG_H

#include <windows.h>

namespace tarvik {

// Reads both settings from "tarvik.ini" into the module; shows the texts as
// read in the window's edits IDC_INITIAL_TABLE_SIZE and IDC_TABLE_GROWTH
// when it has them; the time tolerance likewise.
void LoadTableOptions(HWND window);
// Takes both settings from the window's edits IDC_INITIAL_TABLE_SIZE and
// IDC_TABLE_GROWTH into the module and writes them to "tarvik.ini"; the time
// tolerance likewise.
void SaveTableOptions(HWND window);
// Runs the dialog owned by owner; answers 1.
INT_PTR run_table_options_dialog(HWND owner);

}  // namespace tarvik

#endif
