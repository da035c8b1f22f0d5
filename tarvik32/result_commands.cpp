// "&Compare", "Dis&play Result", "Search Du&plicates" and "File &Usage".
// Their guards have let them through when they start.
#include "commands.h"

#include "compare_summary.h"
#include "compare_worker.h"
#include "compare/table_names.h"
#include "duplicate_search.h"
#include "file_usage_dialog.h"
#include "list_sides.h"
#include "module_state.h"
#include "result_dialog.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

// "Check full path": files match on name and path, else on name alone.
int32_t key_field_count(HWND dialog) {
    return ui::is_checked(dialog, IDC_CHECK_FULL_PATH) ? 2 : 1;
}

void take_crc_wanted(HWND dialog) {
    dialog_state().crc_wanted = ui::is_checked(dialog, IDC_ENABLE_CRC);
}

}  // namespace

void on_compare(HWND dialog) {
    take_crc_wanted(dialog);
    // Set before the worker starts, so that a second Compare is refused.
    workers().compare_running = true;
    start_compare(dialog, key_field_count(dialog));
}

void on_display_result(HWND dialog) { open_result_dialog(dialog); }

void on_search_duplicates(HWND dialog) {
    take_crc_wanted(dialog);
    // Its results take the compare's place in the result dialog: so does
    // its summary, of the master alone.
    dialog_state().compared = compare_summary(dialog, key_field_count(dialog));
    dialog_state().compared.slave.clear();
    DuplicateSearch(dialog, compare::kListCursor, key_field_count(dialog), compare::kOutputTable, compare::kMasterTable);
    enable_common_buttons(dialog, true);
}

void on_file_usage(HWND dialog) { open_file_usage_dialog(dialog); }

}  // namespace tarvik
