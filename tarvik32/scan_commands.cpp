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

namespace tarvik {

namespace {

void start_side_scan(HWND dialog, const ListSide &side, int side_number, int relative_id,
                     const char *pane3) {
    ModuleState &m = module();
    m.crc_wanted = IsDlgButtonChecked(dialog, IDC_ENABLE_CRC) == BST_CHECKED;
    m.fill_list = IsDlgButtonChecked(dialog, IDC_FILL_LIST) == BST_CHECKED;
    m.relative_paths = IsDlgButtonChecked(dialog, relative_id) == BST_CHECKED;
    set_status_text(m.status_bar, kStatusPane3, pane3);
    enable_group(dialog, side, false);
    if (side_number == 1) {
        EnableWindow(GetDlgItem(dialog, IDC_SEARCH_DUPLICATES), TRUE);
        EnableWindow(GetDlgItem(dialog, IDC_FILE_USAGE), TRUE);
        m.master_scan_running = true;
    } else {
        m.slave_scan_running = true;
    }
    start_scan(dialog, side, side_number);
    set_list_label(dialog, side.label, nullptr, LabelKind::ScanTime);
}

}  // namespace

void on_master_create(HWND dialog) {
    start_side_scan(dialog, kMasterSide, 1, IDC_MASTER_RELATIVE_PATH, "Master ");
}

void on_slave_create(HWND dialog) {
    start_side_scan(dialog, kSlaveSide, 2, IDC_SLAVE_RELATIVE_PATH, "Slave ");
}

void on_abort_scan(HWND dialog) {
    if (MessageBoxA(dialog, "Do you really want to abort", "Message", MB_YESNO) != IDYES) return;
    ModuleState &m = module();
    const ListSide &side = m.master_scan_running ? kMasterSide : kSlaveSide;
    stop_scan_worker();
    enable_group(dialog, side, true);
    set_status_text(m.status_bar, kStatusPane2, "Aborted");
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    m.master_scan_running = false;
    m.slave_scan_running = false;
}

}  // namespace tarvik
