#include "compare_summary.h"

#include "compare/date_text.h"
#include "module_state.h"
#include "qrt32.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"

namespace tarvik {

compare::HtmlSummary compare_summary(HWND main_dialog, int32_t key_fields) {
    const DialogState &state = dialog_state();
    compare::HtmlSummary summary;
    summary.master = ui::control_text(main_dialog, IDC_MASTER_LABEL);
    summary.slave = ui::control_text(main_dialog, IDC_SLAVE_LABEL);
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
