// What a compare of the main dialog compares, and how, for the HTML report
// of its results: the two sides (the directories scanned, and their labels:
// when scanned, or the list file), the CRC and time options, the filter base.
#ifndef TARVIK32_COMPARE_SUMMARY_H
#define TARVIK32_COMPARE_SUMMARY_H

#include <windows.h>

#include <cstdint>

#include "compare/html_report.h"

namespace tarvik {

// Taken on the dialog thread as the compare starts.
compare::HtmlSummary compare_summary(HWND main_dialog, int32_t key_fields);

}  // namespace tarvik

#endif
