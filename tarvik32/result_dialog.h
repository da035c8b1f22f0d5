// The result dialog "Result" (template 103): the results of the last compare
// or duplicate search, filtered by kind of difference.
#ifndef TARVIK32_RESULT_DIALOG_H
#define TARVIK32_RESULT_DIALOG_H

#include <windows.h>

namespace tarvik {

// Runs the dialog modally, owned by the main dialog.
void open_result_dialog(HWND owner);

}  // namespace tarvik

#endif
