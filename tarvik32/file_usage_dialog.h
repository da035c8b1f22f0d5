// The "File Usage " dialog (template 102): searches the master list for
// files by the date of one of their time stamps.
#ifndef TARVIK32_FILE_USAGE_DIALOG_H
#define TARVIK32_FILE_USAGE_DIALOG_H

#include <windows.h>

namespace tarvik {

// Runs the dialog modally, owned by the main dialog.
void open_file_usage_dialog(HWND owner);

}  // namespace tarvik

#endif
