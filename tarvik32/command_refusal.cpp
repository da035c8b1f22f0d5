/*
 * Puts the worker flags and the emptiness of the two list boxes into one snapshot, has the command
 * guards judge the command by it, and shows the refusal's text in a box owned by the asking
 * dialog.
 */
#include "command_refusal.h"

#include "logic/command_guards.h"
#include "list_sides.h"
#include "module_state.h"

namespace tarvik {

namespace {

// The list boxes are only looked at for the main dialog's commands.
BusyState busy_state(HWND main_dialog) {
    const WorkerState &w = workers();
    BusyState state;
    state.master_scan_running = w.master_scan_running;
    state.slave_scan_running = w.slave_scan_running;
    state.compare_running = w.compare_running;
    if (main_dialog) {
        state.master_list_empty = !list_has_items(main_dialog, kMasterSide.list);
        state.slave_list_empty = !list_has_items(main_dialog, kSlaveSide.list);
    }
    return state;
}

// A refusal without a text still refuses, only silently.
bool shown(HWND owner, const Refusal &refusal) {
    if (refusal.refused && refusal.text) MessageBoxA(owner, refusal.text, refusal.caption, MB_OK);
    return refusal.refused;
}

}  // namespace

bool command_refused(HWND dialog, int command_id) {
    return shown(dialog, refusal_for(command_id, busy_state(dialog)));
}

// The null main dialog leaves both list-empty flags at BusyState's defaults.
bool result_command_refused(HWND result_dialog, int command_id) {
    return shown(result_dialog, result_refusal_for(command_id, busy_state(nullptr)));
}

}  // namespace tarvik
