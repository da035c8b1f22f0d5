// The confirmation of a copy of chosen findings: what will happen, before
// anything changes.
#ifndef TARVIK32_COPY_CONFIRMATION_H
#define TARVIK32_COPY_CONFIRMATION_H

#include <windows.h>

#include <cstdint>

#include "syncing/syncing.h"

namespace tarvik {

// The plan as it will run: the UPDATEs over a newer slave file made SKIPs
// unless `replace_newer`.
syncing::Plan plan_to_run(const syncing::Plan &planned, bool replace_newer);

// Shows the plan (made with every newer file's UPDATE in it) and answers
// true when the user goes on; `run` is then the plan to carry out, its
// force set when the user checked the box that names the limits it breaks.
// `left_out`: the selected lines that are not of the command's kind.
bool confirm_copy(HWND owner, const syncing::Plan &planned, bool deletion, uint32_t left_out, syncing::Plan *run);

}  // namespace tarvik

#endif
