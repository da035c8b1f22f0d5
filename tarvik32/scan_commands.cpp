// "&Master list Create", "Sla&ve list create" and "A&bort Scanning".
#include <windows.h>

#include "commands.h"
#include "list_sides.h"
#include "module_state.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "workers.h"

namespace tarvik {

void on_master_create(HWND) {
    // Guards only, so far: the scan worker that builds "MASTER" comes with
    // the directory scan.
}

void on_slave_create(HWND) {
    // Guards only, so far (see on_master_create).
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
