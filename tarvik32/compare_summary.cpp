#include "compare_summary.h"

#include "compare/date_text.h"
#include "list_sides.h"
#include "module_state.h"
#include "qrt32.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"

#include <string>

namespace tarvik {

namespace {

// The directories a side was scanned from, with its label (the scan's time,
// or the file it was saved to); a loaded list's label alone.
std::string side_text(HWND main_dialog, const ListSide &side) {
    const std::string label = ui::control_text(main_dialog, side.label);
    const std::string &scanned = scanned_from(side);
    if (scanned.empty()) return label;
    return label.empty() ? scanned : scanned + " (" + label + ")";
}

}  // namespace

compare::HtmlSummary compare_summary(HWND main_dialog, int32_t key_fields) {
    const DialogState &state = dialog_state();
    compare::HtmlSummary summary;
    summary.master = side_text(main_dialog, kMasterSide);
    summary.slave = side_text(main_dialog, kSlaveSide);
    summary.crc = state.crc_wanted;
    summary.time_window = state.time_tolerance.window;
    summary.ignore_dst = state.time_tolerance.ignore_dst;
    summary.name_only = key_fields < 2;
    summary.ignore_case = true;  // the dialogs' lists hold upper-case names
    // Scans apply the base once it is open; a loaded list was filtered, or
    // not, when it was made.
    if (state.base_status == TB_OK) summary.filters = state.base_path;
    summary.compared = compare::date_text_now();
    summary.separator = '\\';
    return summary;
}

}  // namespace tarvik
