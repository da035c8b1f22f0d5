// The worker threads of the main dialog as the dialog thread sees them.
#ifndef TARVIK32_WORKERS_H
#define TARVIK32_WORKERS_H

namespace tarvik {

// Asks the running scan to stop before its next directory entry and waits
// until its thread has ended; the dialog keeps serving the messages the
// worker sends it meanwhile.  Nothing happens when no scan thread runs.
void stop_scan_worker();

// Waits until a running compare has ended (a compare cannot be stopped),
// serving the messages it sends meanwhile; nothing happens when none runs.
void wait_for_compare_worker();

// Asks a running copy to stop after its current file and waits until its
// worker has ended, serving the messages it sends meanwhile.
void stop_copy_worker();
// Waits until the copy's worker has ended (it has reported its end).
void wait_for_copy_worker();

}  // namespace tarvik

#endif
