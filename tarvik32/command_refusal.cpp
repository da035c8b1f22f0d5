#include "command_refusal.h"

#include "core/command_guards.h"
#include "list_sides.h"
#include "module_state.h"

namespace tarvik {

namespace {

BusyState busy_state(HWND dialog) {
    BusyState state;
    state.master_scan_running = module().master_scan_running;
    state.slave_scan_running = module().slave_scan_running;
    state.compare_running = module().compare_running;
    state.master_list_empty = !list_has_items(dialog, kMasterSide.list);
    state.slave_list_empty = !list_has_items(dialog, kSlaveSide.list);
    return state;
}

}  // namespace

bool command_refused(HWND dialog, int command_id) {
    Refusal refusal = refusal_for(command_id, busy_state(dialog));
    if (refusal.refused && refusal.text) MessageBoxA(dialog, refusal.text, refusal.caption, MB_OK);
    return refusal.refused;
}

}  // namespace tarvik
