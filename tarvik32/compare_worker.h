// The compare worker: compares "MASTER" against "SLAVE" into "OUTPUT" on a
// thread of its own, then has the main dialog open the result dialog.
#ifndef TARVIK32_COMPARE_WORKER_H
#define TARVIK32_COMPARE_WORKER_H

#include <windows.h>

#include <cstdint>

namespace tarvik {

// Starts the worker; answers at once.  The compare running flag must be set
// already; the worker clears it when the compare is done.
void start_compare(HWND dialog, int32_t key_fields);

}  // namespace tarvik

#endif
