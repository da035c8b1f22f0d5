// The scan worker: scans one side's listed directories into its file table
// on a thread of its own.
#ifndef TARVIK32_SCAN_WORKER_H
#define TARVIK32_SCAN_WORKER_H

#include <windows.h>

#include "list_sides.h"

namespace tarvik {

// The message the worker sends the main dialog when its walk has ended
// well and the table is sorted (lparam: a ScanOutcome).  The dialog thread
// then fills the side's list and count and ends the scan.
constexpr UINT kScanFinished = WM_APP + 1;

struct ScanOutcome {
    Side side;
    uint16_t records;
    uint16_t growth;  // the table's growth as the engine keeps it
};

// Takes everything the scan needs from the dialog (the side's list lines,
// the options, the table sizes) and starts the worker; answers at once.
// The side's running flag must be set already.
void start_scan(HWND dialog, const ListSide &side);

// The dialog thread's part of the end of a scan.
void finish_scan(HWND dialog, const ScanOutcome &outcome);

// Refills a list box from a file table: directory and name, one line a
// record, in table order.  Answers the record count.
int fill_list_from_table(HWND dialog, int list_id, const char *table);

}  // namespace tarvik

#endif
