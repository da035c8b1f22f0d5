// Saving and loading the master and slave lists (menus "&Master" and
// "&Slave").  Their guards have let them through when they start.
#include "commands.h"
#include "ui/controls.h"

#include "list_sides.h"
#include "module_state.h"
#include "saved_lists.h"
#include "status_bar.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

// The status pane says so while the file is read; a master list, once
// loaded, can be searched for duplicates and file dates at once.
void load_side(HWND dialog, const ListSide &side) {
    DialogState &state = dialog_state();
    state.fill_list = ui::is_checked(dialog, IDC_FILL_LIST);
    set_status_text(state.status_bar, kStatusPane1, "Loading Files");
    bool loaded = load_side_list(dialog, side);
    if (loaded) {
        scanned_from(side).clear();
        scanned_form(side) = ScannedForm();
    }
    set_status_text(state.status_bar, kStatusPane1, "");
    if (loaded && side.side == Side::Master) {
        EnableWindow(GetDlgItem(dialog, IDC_SEARCH_DUPLICATES), TRUE);
        EnableWindow(GetDlgItem(dialog, IDC_FILE_USAGE), TRUE);
    }
}

}  // namespace

void on_master_save_as(HWND dialog) { save_side_list(dialog, kMasterSide, SaveLabel::OnSuccess); }
void on_master_save(HWND dialog) { save_side_list(dialog, kMasterSide, SaveLabel::EvenOnFailure); }
void on_master_load(HWND dialog) { load_side(dialog, kMasterSide); }
void on_slave_save_as(HWND dialog) { save_side_list(dialog, kSlaveSide, SaveLabel::OnSuccess); }
void on_slave_save(HWND dialog) { save_side_list(dialog, kSlaveSide, SaveLabel::OnSuccess); }
void on_slave_load(HWND dialog) { load_side(dialog, kSlaveSide); }

}  // namespace tarvik
