#include "list_sides.h"

#include <initializer_list>

#include "compare/side_files.h"
#include "compare/table_names.h"
#include "qrt32.h"
#include "tarvik32_resource.h"

namespace tarvik {

const ListSide kMasterSide{Side::Master,
                           IDC_MASTER_LIST,
                           IDC_MASTER_LABEL,
                           IDC_MASTER_COUNT,
                           IDC_MASTER_ADD,
                           IDC_MASTER_DELETE,
                           IDC_MASTER_CREATE,
                           IDC_MASTER_RELATIVE_PATH,
                           compare::kMasterTable,
                           "Master ",
                           &DialogState::master_editable,
                           &WorkerState::master_scan_running,
                           &DialogState::master_files, &DialogState::master_not_read};
const ListSide kSlaveSide{Side::Slave,
                          IDC_SLAVE_LIST,
                          IDC_SLAVE_LABEL,
                          IDC_SLAVE_COUNT,
                          IDC_SLAVE_ADD,
                          IDC_SLAVE_DELETE,
                          IDC_SLAVE_CREATE,
                          IDC_SLAVE_RELATIVE_PATH,
                          compare::kSlaveTable,
                          "Slave ",
                          &DialogState::slave_editable,
                          &WorkerState::slave_scan_running,
                          &DialogState::slave_files, &DialogState::slave_not_read};

namespace {

void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

}  // namespace

const ListSide &list_side(Side side) { return side == Side::Master ? kMasterSide : kSlaveSide; }

// Returns a reference to the live atomic flag, so a change made through it is seen by other
// threads.
std::atomic<bool> &scan_running(const ListSide &side) { return workers().*side.scan_running; }

// The pointer is borrowed and null when no list is held; keep_side_list makes an earlier one
// dangle.
compare::FileList *side_list(const ListSide &side) { return (dialog_state().*side.files).get(); }

void keep_side_list(const ListSide &side, std::unique_ptr<compare::FileList> list, compare::NotRead not_read) {
    if (list) CloseTable(compare::kListCursor, side.table);
    dialog_state().*side.files = std::move(list);
    dialog_state().*side.not_read = std::move(not_read);
}

uint32_t side_file_count(const ListSide &side) {
    return compare::side_files(compare::kListCursor, side.table, side_list(side)).count();
}

std::string &scanned_from(const ListSide &side) {
    DialogState &state = dialog_state();
    return side.side == Side::Master ? state.master_scanned_from : state.slave_scanned_from;
}

ScannedForm &scanned_form(const ListSide &side) {
    DialogState &state = dialog_state();
    return side.side == Side::Master ? state.master_form : state.slave_form;
}

compare::DisplayedResults displayed_results() {
    compare::DisplayedResults results;
    results.master_list = side_list(kMasterSide);
    results.slave_list = side_list(kSlaveSide);
    return results;
}

void enable_common_buttons(HWND dialog, bool on) {
    for (int id : {IDC_COMPARE, IDC_DISPLAY_RESULT, IDC_SEARCH_DUPLICATES, IDC_FILE_USAGE})
        enable(dialog, id, on);
}

void enable_group(HWND dialog, const ListSide &side, bool on) {
    for (int id : {side.add, side.remove, side.create}) enable(dialog, id, on);
    DialogState &state = dialog_state();
    // The flag must be stored before the next line reads both. With master turned off while slave
    // is still editable, the common buttons stay disabled; turning slave off too enables them.
    state.*side.editable = on;
    enable_common_buttons(dialog, !state.master_editable && !state.slave_editable);
}

bool list_has_items(HWND dialog, int list_id) {
    LRESULT count = SendDlgItemMessageA(dialog, list_id, LB_GETCOUNT, 0, 0);
    return count != LB_ERR && count > 0;
}

}  // namespace tarvik
