// The scan worker: scans one side's listed directories into its file table
// on a thread of its own.
#ifndef TARVIK32_SCAN_WORKER_H
#define TARVIK32_SCAN_WORKER_H

#include <windows.h>

#include "list_sides.h"

namespace tarvik {

// The message the worker sends the main dialog when its walk has ended
// well: the dialog thread then fills the side's list and count (wparam: the
// side, 1 master or 2 slave; lparam: the record count).
constexpr UINT kScanFinished = WM_APP + 1;

// Starts the worker for a side; answers at once.  The side's running flag
// must be set already.
void start_scan(HWND dialog, const ListSide &side, int side_number);

// The dialog thread's part of the end of a scan.
void finish_scan(HWND dialog, WPARAM side_number, LPARAM records);

// Refills a list box from a file table: directory and name, one line a
// record, in table order.  Answers the record count.
int fill_list_from_table(HWND dialog, int list_id, const char *table);

}  // namespace tarvik

#endif
