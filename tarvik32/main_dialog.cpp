// The main dialog "Folvane" (template 101): its start, its commands, its
// colours and its close.  TARVIK32_DlgBox runs it.
#include <windows.h>

#include "ask_file_name.h"
#include "commands.h"
#include "dialog_look.h"
#include "file_lines_box.h"
#include "include_exclude_dialog.h"
#include "list_sides.h"
#include "module_state.h"
#include "qrt32.h"
#include "scan_worker.h"
#include "status_bar.h"
#include "table_options_dialog.h"
#include "tarvik32.h"
#include "tarvik32_resource.h"
#include "worker_messages.h"
#include "workers.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

void set_initial_checks(HWND dialog) {
    ui::set_check(dialog, IDC_CHECK_FULL_PATH, true);
    ui::set_check(dialog, IDC_ENABLE_CRC, false);
    ui::set_check(dialog, IDC_FILL_LIST, true);
    ui::set_check(dialog, IDC_SCAN_SUBDIRECTORIES, true);
    CheckRadioButton(dialog, IDC_MASTER_FULL_PATH, IDC_MASTER_RELATIVE_PATH, IDC_MASTER_FULL_PATH);
    CheckRadioButton(dialog, IDC_SLAVE_FULL_PATH, IDC_SLAVE_RELATIVE_PATH, IDC_SLAVE_FULL_PATH);
}

void reset_module_flags() {
    WorkerState &w = workers();
    w.master_scan_running = false;
    w.slave_scan_running = false;
    w.compare_running = false;
    w.scan_abort_requested = false;
    DialogState &state = dialog_state();
    state.crc_wanted = false;
    state.master_editable = true;
    state.slave_editable = true;
}

INT_PTR initialise(HWND dialog, LPARAM) {
    // First, so that a second main dialog asked for meanwhile (a box below
    // may run a message loop) finds this one.
    dialog_state().main_dialog = dialog;
    dialog_state().lists_open = true;
    // The icon first, so that the caption shows it when the dialog appears.
    set_class_icon(dialog);
    center_and_show(dialog);
    set_initial_checks(dialog);
    reset_module_flags();
    dialog_state().status_bar = create_status_bar(dialog);
    LoadTableOptions(dialog);
    enable_common_buttons(dialog, false);
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    open_filter_base_once(dialog);
    note_start_up_folder();
    return TRUE;
}

// Every list table, result and displayed result goes, unsaved.  A running
// scan is stopped and a running compare waited for first, so that no worker
// uses a dropped table.  Done once, on whichever way the dialog ends first.
void close_lists() {
    DialogState &state = dialog_state();
    if (!state.lists_open) return;
    WorkerState &w = workers();
    w.closing = true;
    stop_scan_worker();
    stop_copy_worker();
    wait_for_compare_worker();
    CloseCursor(compare::kListCursor);
    keep_side_list(kMasterSide, nullptr);
    keep_side_list(kSlaveSide, nullptr);
    w.closing = false;
    state.lists_open = false;
    state.status_bar = nullptr;
}

void close_main_dialog(HWND dialog) {
    close_lists();
    EndDialog(dialog, 1);
}

// The dialog may also go without being closed: when its thread is told to
// quit (the host program ends while the dialog is open), the dialog's message
// loop destroys it and passes the quit on.  Its lists and workers end here
// then, before the dialog has returned.
void on_destroy() {
    close_lists();
    dialog_state().main_dialog = nullptr;
}

// A sent message's answer goes back through DWLP_MSGRESULT.
INT_PTR answer_sent(HWND dialog, INT_PTR result) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

void on_command(HWND dialog, int id, int) { dispatch_command(dialog, id); }

const ui::DialogHandlers kHandlers{initialise, on_command, close_main_dialog};

// Besides the common messages, those the workers send.
INT_PTR CALLBACK main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    INT_PTR result = 0;
    if (carry_out_worker_message(dialog, message, wparam, lparam, result)) return answer_sent(dialog, result);
    if (message == kScanFinished) {
        finish_scan(dialog, *reinterpret_cast<ScanOutcome *>(lparam));
        return TRUE;
    }
    if (message == WM_DRAWITEM && draw_file_line(*reinterpret_cast<const DRAWITEMSTRUCT *>(lparam))) return TRUE;
    if (message == WM_DESTROY) {
        on_destroy();
        return FALSE;
    }
    return ui::handle_dialog_message(kHandlers, dialog, message, wparam, lparam);
}

// In front goes what the user works in: the dialog, or the box or dialog
// it has open.
bool bring_main_dialog_to_front() {
    HWND open = dialog_state().main_dialog;
    if (!open) return false;
    if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
    SetForegroundWindow(GetLastActivePopup(open));
    return true;
}

}  // namespace

void on_exit(HWND dialog) { close_main_dialog(dialog); }

}  // namespace tarvik

extern "C" int TARVIK32_DlgBox(void) {
    if (tarvik::bring_main_dialog_to_front()) return 0;
    INT_PTR code = DialogBoxParamA(tarvik::module().instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   tarvik::main_dialog_proc, 0);
    return static_cast<int>(code);
}
