// A copy of chosen findings carried out on a worker, while a small dialog
// shows its progress and offers its stop.
#ifndef TARVIK32_COPY_RUN_H
#define TARVIK32_COPY_RUN_H

#include <windows.h>

#include <string>
#include <vector>

#include "syncing/syncing.h"

namespace tarvik {

struct CopyRun {
    bool started = false;        // false: no worker could be made (nothing changed)
    bool interrupted = false;    // the dialogs went while it ran: it was stopped
    int32_t start = syncing::kApplied;  // apply_plan's answer
    std::string start_cause;
    syncing::ApplyReport report;
    // By the plan's action index; NotDone for SKIPs and what never ran.
    std::vector<syncing::ActionResult> results;
};

// Runs the plan on a worker and returns once it has ended; the dialogs stay
// served meanwhile.  Its job is made here, on the dialog thread.
CopyRun run_copy(HWND owner, const syncing::Plan &plan);

}  // namespace tarvik

#endif
