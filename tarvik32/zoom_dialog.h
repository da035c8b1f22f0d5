// The zoom dialog "ZOOM" (template 104): one displayed result with its
// master and slave file side by side, and paging through the others.
#ifndef TARVIK32_ZOOM_DIALOG_H
#define TARVIK32_ZOOM_DIALOG_H

#include <windows.h>

#include <cstdint>

#include "compare/displayed_results.h"

namespace tarvik {

// Runs the dialog, owned by owner, on record `record` of the displayed table.
void open_zoom_dialog(HWND owner, uint16_t record, const compare::DisplayedResults &tables = compare::DisplayedResults{});

}  // namespace tarvik

#endif
