// The guards of the main dialog's commands, in the order they are tested.
//
// Besides the refusals every version of the dialog had, a running worker also
// refuses the commands that would drop, replace or save a table it works on:
// Reset (and Load and Save) of the side being scanned, and Reset, Create,
// Load and Save of either side while a compare runs.  Dropping a table under
// a worker would leave it writing into freed records.  For the same reason
// "&Scan options" waits for a scan to end: its "&OK" refills the filter
// tables a starting scan reads.
#include "logic/command_guards.h"

#include <cstddef>

#include "tarvik32_resource.h"
#include "logic/user_texts.h"

namespace tarvik {

namespace {

struct Guard {
    bool (*fires)(const BusyState &);
    const char *text;  // null: refused silently
    const char *caption;
};

bool any_scan(const BusyState &s) { return s.master_scan_running || s.slave_scan_running; }
bool no_scan(const BusyState &s) { return !any_scan(s); }
bool master_scan(const BusyState &s) { return s.master_scan_running; }
bool slave_scan(const BusyState &s) { return s.slave_scan_running; }
bool compare(const BusyState &s) { return s.compare_running; }
bool any_worker(const BusyState &s) { return any_scan(s) || s.compare_running; }
bool master_empty(const BusyState &s) { return s.master_list_empty; }
bool slave_empty(const BusyState &s) { return s.slave_list_empty; }

const Guard kScanWorking{any_scan, "Please wait Working!", kMessageCaption};
const Guard kCompareRunning{compare, "Plase wait compare running", kWarrningCaption};
const Guard kProcessRunning{compare, "Plase wait process running", kWarrningCaption};
const Guard kMasterScanWorking{master_scan, "Please wait Working!", kMessageCaption};
const Guard kSlaveScanWorking{slave_scan, "Please wait Working!", kMessageCaption};
const Guard kMasterSaveScanning{master_scan, "Please wait scanning!", kMessageCaption};
const Guard kMasterLoadScanning{master_scan, "Please wait Scanning!", kMessageCaption};
const Guard kSlaveScanning{slave_scan, "Please wait Scanning!", kMessageCaption};
const Guard kMasterEmpty{master_empty, "Empty list", kMessageCaption};
const Guard kSlaveEmpty{slave_empty, "Empty list", kMessageCaption};
const Guard kNoScanSilent{no_scan, nullptr, nullptr};
const Guard kWorkerSilent{any_worker, nullptr, nullptr};

constexpr std::size_t kMaxGuards = 3;

struct CommandGuards {
    int id;
    const Guard *guards[kMaxGuards];
};

const CommandGuards kCommandGuards[] = {
    {IDC_MASTER_RESET, {&kMasterScanWorking, &kCompareRunning}},
    {IDC_SLAVE_RESET, {&kSlaveScanWorking, &kCompareRunning}},
    {IDC_MASTER_CREATE, {&kScanWorking, &kCompareRunning}},
    {IDC_SLAVE_CREATE, {&kScanWorking, &kCompareRunning}},
    {IDC_ABORT_SCAN, {&kNoScanSilent}},
    {IDC_COMPARE, {&kCompareRunning, &kScanWorking}},
    {IDC_DISPLAY_RESULT, {&kCompareRunning, &kScanWorking}},
    {IDC_SEARCH_DUPLICATES, {&kProcessRunning, &kScanWorking}},
    {IDC_FILE_USAGE, {&kWorkerSilent}},
    {IDM_MASTER_SAVE_AS, {&kMasterSaveScanning, &kCompareRunning, &kMasterEmpty}},
    {IDM_MASTER_SAVE, {&kMasterSaveScanning, &kCompareRunning, &kMasterEmpty}},
    {IDM_SLAVE_SAVE_AS, {&kSlaveScanning, &kCompareRunning, &kSlaveEmpty}},
    {IDM_SLAVE_SAVE, {&kSlaveScanning, &kCompareRunning, &kSlaveEmpty}},
    {IDM_MASTER_LOAD, {&kMasterLoadScanning, &kCompareRunning}},
    {IDM_SLAVE_LOAD, {&kSlaveScanning, &kCompareRunning}},
    {IDM_SCAN_OPTIONS, {&kScanWorking}},
};

// The result dialog's commands that read the file tables.
const CommandGuards kResultCommandGuards[] = {
    {IDC_RESULT_ZOOM, {&kScanWorking}},
    {IDC_RESULT_SAVE, {&kScanWorking}},
};

template <size_t N>
Refusal first_refusal(const CommandGuards (&table)[N], int command_id, const BusyState &state) {
    for (const CommandGuards &command : table) {
        if (command.id != command_id) continue;
        for (const Guard *guard : command.guards) {
            if (guard && guard->fires(state)) return Refusal{true, guard->text, guard->caption};
        }
        break;
    }
    return Refusal{};
}

}  // namespace

Refusal refusal_for(int command_id, const BusyState &state) {
    return first_refusal(kCommandGuards, command_id, state);
}

Refusal result_refusal_for(int command_id, const BusyState &state) {
    return first_refusal(kResultCommandGuards, command_id, state);
}

}  // namespace tarvik
