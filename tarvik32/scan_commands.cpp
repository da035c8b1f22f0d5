// "&Master list Create", "Sla&ve list create" and "A&bort Scanning".
#include <windows.h>

#include "commands.h"
#include "list_label.h"
#include "list_sides.h"
#include "module_state.h"
#include "scan_worker.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "workers.h"
#include "logic/user_texts.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

void start_side_scan(HWND dialog, const ListSide &side) {
    DialogState &state = dialog_state();
    state.crc_wanted = ui::is_checked(dialog, IDC_ENABLE_CRC);
    state.fill_list = ui::is_checked(dialog, IDC_FILL_LIST);
    set_status_text(state.status_bar, kStatusPane3, side.status_name);
    enable_group(dialog, side, false);
    if (side.side == Side::Master) {
        EnableWindow(GetDlgItem(dialog, IDC_SEARCH_DUPLICATES), TRUE);
        EnableWindow(GetDlgItem(dialog, IDC_FILE_USAGE), TRUE);
    }
    // Set before the worker starts, so that a second Create is refused.
    scan_running(side) = true;
    start_scan(dialog, side);
    set_list_label(dialog, side.label, nullptr, LabelKind::ScanTime);
}

// The side whose scan runs, decided before anything is asked.
const ListSide *scanning_side() {
    if (scan_running(kMasterSide)) return &kMasterSide;
    if (scan_running(kSlaveSide)) return &kSlaveSide;
    return nullptr;
}

}  // namespace

void on_master_create(HWND dialog) { start_side_scan(dialog, kMasterSide); }

void on_slave_create(HWND dialog) { start_side_scan(dialog, kSlaveSide); }

// The scan may end while the question is open, or while the worker is
// being stopped (it was already past its walk): the dialog thread has then
// ended it as a finished scan, and the abort has nothing left to do.
void on_abort_scan(HWND dialog) {
    const ListSide *side = scanning_side();
    if (!side) return;
    if (MessageBoxA(dialog, "Do you really want to abort", kMessageCaption, MB_YESNO) != IDYES) return;
    if (!scan_running(*side)) return;
    stop_scan_worker();
    if (!scan_running(*side)) return;
    enable_group(dialog, *side, true);
    set_status_text(dialog_state().status_bar, kStatusPane2, "Aborted");
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    workers().master_scan_running = false;
    workers().slave_scan_running = false;
}

}  // namespace tarvik
