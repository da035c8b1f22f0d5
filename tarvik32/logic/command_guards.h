// Which commands of the main dialog are refused, and with which message, in
// the state the comparer is in.  Plain data and logic: the dialog shows the
// box, this decides it.
#ifndef TARVIK_COMMAND_GUARDS_H
#define TARVIK_COMMAND_GUARDS_H

namespace tarvik {

// What the guards look at, taken when the command arrives.
struct BusyState {
    bool master_scan_running = false;
    bool slave_scan_running = false;
    bool compare_running = false;
    bool master_list_empty = false;  // IDC_MASTER_LIST holds no line
    bool slave_list_empty = false;   // IDC_SLAVE_LIST holds no line
};

// The verdict for one command.  A refusal with a null text ends the command
// without a word; otherwise text and caption are the message box to show.
struct Refusal {
    bool refused = false;
    const char *text = nullptr;
    const char *caption = nullptr;
};

// The first guard of the command that fires, in the command's order; no
// refusal for commands without guards and for unknown identifiers.
Refusal refusal_for(int command_id, const BusyState &state);
// The same for the commands of the result dialog (its own identifiers).
Refusal result_refusal_for(int command_id, const BusyState &state);

}  // namespace tarvik

#endif
