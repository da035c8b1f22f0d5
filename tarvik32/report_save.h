// "&Save>>" of a list of results: asks for a file and writes the report.
#ifndef TARVIK32_REPORT_SAVE_H
#define TARVIK32_REPORT_SAVE_H

#include <windows.h>

#include "compare/displayed_results.h"
#include "compare/html_report.h"

namespace tarvik {

// The save dialog with the pattern "*.txt"; once confirmed, the report of
// the displayed results goes to the chosen file, or the save warning is shown.
void save_report(HWND owner, const compare::DisplayedResults &tables);

// The result dialog's save: the text report or, of the file type "HTML
// page (*.html)", the page of the displayed results with `summary` above
// them.
void save_result_report(HWND owner, const compare::DisplayedResults &tables, const compare::HtmlSummary &summary);

}  // namespace tarvik

#endif
