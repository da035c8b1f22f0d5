// The scan worker: scans one side's listed directories into its file table
// on a thread of its own.
#ifndef TARVIK32_SCAN_WORKER_H
#define TARVIK32_SCAN_WORKER_H

#include <windows.h>

#include <cstdint>
#include <memory>

#include "compare/file_list.h"
#include "list_sides.h"

namespace tarvik {

// The message the worker sends the main dialog when its walk has ended
// well and the table is sorted (lparam: a ScanOutcome).  The dialog thread
// then fills the side's list and count and ends the scan.
constexpr UINT kScanFinished = WM_APP + 1;

struct ScanOutcome {
    Side side;
    uint32_t files;
    uint16_t growth;  // the table's growth as the engine keeps it
    // Beyond the table limit the files themselves (the side's table is
    // closed); null when they went into the side's table.
    std::unique_ptr<compare::FileList> list;
    compare::NotRead not_read;  // what the scan could not read
};

// Takes everything the scan needs from the dialog (the side's list lines,
// the options, the table sizes) and starts the worker; answers at once.
// The side's running flag must be set already.
void start_scan(HWND dialog, const ListSide &side);

// The dialog thread's part of the end of a scan.
void finish_scan(HWND dialog, ScanOutcome &outcome);

// Refills the side's list box from its files: directory and name, one line
// a file, in the side's order.
void fill_list_from_side(HWND dialog, const ListSide &side);

}  // namespace tarvik

#endif
