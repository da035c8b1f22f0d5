// "Copy to slave" and "Delete from slave" of the result dialog: the chosen
// findings planned, confirmed, carried out on a worker, reported, and the
// list refreshed by a new look at the files they touched.
#ifndef TARVIK32_COPY_COMMANDS_H
#define TARVIK32_COPY_COMMANDS_H

#include <windows.h>

#include "chosen_findings.h"

namespace tarvik {

// Answers true when the list's findings changed (the caller refills it).
bool copy_chosen_findings(HWND result_dialog, CopyCommand command);

}  // namespace tarvik

#endif
