// "&Save>>" of a list of results: asks for a file and writes the text report.
#ifndef TARVIK32_REPORT_SAVE_H
#define TARVIK32_REPORT_SAVE_H

#include <windows.h>

#include "compare/displayed_results.h"

namespace tarvik {

// The save dialog with the pattern "*.txt"; once confirmed, the report of
// the displayed results goes to the chosen file, or the save warning is shown.
void save_report(HWND owner, const compare::DisplayedResults &tables);

}  // namespace tarvik

#endif
