// The main dialog "Folvane" (template 101): its start, its commands, its
// colours and its close.  TARVIK32_DlgBox runs it.
#include <windows.h>

#include "commands.h"
#include "dialog_look.h"
#include "include_exclude_dialog.h"
#include "list_sides.h"
#include "module_state.h"
#include "qrt32.h"
#include "scan_worker.h"
#include "status_bar.h"
#include "table_options_dialog.h"
#include "tarvik32.h"
#include "tarvik32_resource.h"
#include "workers.h"

namespace tarvik {

namespace {

void set_check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void set_initial_checks(HWND dialog) {
    set_check(dialog, IDC_CHECK_FULL_PATH, true);
    set_check(dialog, IDC_ENABLE_CRC, false);
    set_check(dialog, IDC_FILL_LIST, true);
    set_check(dialog, IDC_SCAN_SUBDIRECTORIES, true);
    CheckRadioButton(dialog, IDC_MASTER_FULL_PATH, IDC_MASTER_RELATIVE_PATH, IDC_MASTER_FULL_PATH);
    CheckRadioButton(dialog, IDC_SLAVE_FULL_PATH, IDC_SLAVE_RELATIVE_PATH, IDC_SLAVE_FULL_PATH);
}

void reset_module_flags() {
    ModuleState &m = module();
    m.master_scan_running = false;
    m.slave_scan_running = false;
    m.compare_running = false;
    m.scan_abort_requested = false;
    m.crc_wanted = false;
    m.master_editable = true;
    m.slave_editable = true;
}

void initialise(HWND dialog) {
    // The icon first, so that the caption shows it when the dialog appears.
    set_class_icon(dialog);
    center_and_show(dialog);
    set_initial_checks(dialog);
    reset_module_flags();
    module().status_bar = create_status_bar(dialog);
    LoadTableOptions(dialog);
    enable_common_buttons(dialog, false);
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    open_filter_base_once();
}

// Every list table, result and displayed result goes, unsaved.  A running
// scan is stopped and a running compare waited for first, so that no worker
// uses a dropped table.
void close_main_dialog(HWND dialog) {
    ModuleState &m = module();
    m.closing = true;
    stop_scan_worker();
    wait_for_compare_worker();
    CloseCursor(kListCursor);
    m.closing = false;
    module().status_bar = nullptr;
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case kScanFinished:
        finish_scan(dialog, wparam, lparam);
        return TRUE;
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;
    case WM_COMMAND:
        dispatch_command(dialog, LOWORD(wparam));
        return FALSE;
    case WM_CLOSE:
        close_main_dialog(dialog);
        return TRUE;
    default:
        return common_colours(message, wparam);
    }
}

}  // namespace

void on_exit(HWND dialog) { close_main_dialog(dialog); }

}  // namespace tarvik

extern "C" int TARVIK32_DlgBox(void) {
    INT_PTR code = DialogBoxParamA(tarvik::module().instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   tarvik::main_dialog_proc, 0);
    return static_cast<int>(code);
}
