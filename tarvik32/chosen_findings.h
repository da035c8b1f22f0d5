// The findings chosen in the result dialog as the input of a copy's plan:
// exactly the selected lines on display, mapped from the sides' lists to
// paths under one master root and one slave root.
#ifndef TARVIK32_CHOSEN_FINDINGS_H
#define TARVIK32_CHOSEN_FINDINGS_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compare/file_tables.h"
#include "syncing/syncing.h"

namespace tarvik {

enum class CopyCommand { CopyToSlave, DeleteFromSlave };

// One chosen finding: the sides' records it concerns (0 none).
struct ChosenFinding {
    uint16_t master = 0, slave = 0;
    std::string relative_directory;  // "\" or "\A\B\", upper case
    std::string name;                // upper case
};

struct ChosenFindings {
    syncing::ChosenInput input;
    std::vector<ChosenFinding> findings;
    uint32_t left_out = 0;  // selected, but not of the kind the command acts on
    std::string refusal;    // not "": the command cannot act, and why
};

// The selected lines of the result dialog's list that the command acts on:
// a copy takes those missing (R) or different (T, S, C) on the slave, a
// deletion those only the slave has (N).
ChosenFindings chosen_findings(HWND result_dialog, CopyCommand command);

// How many lines of the result list are selected.
int selected_lines(HWND result_dialog);

}  // namespace tarvik

#endif
