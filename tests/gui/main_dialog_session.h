// Opening the comparer's main dialog for a scenario, and the steps of its
// scans (shared by the scenario files of the comparer).
//
// A scan runs on a thread of its own and ends when it ends: a step that
// follows a scan, an abort or a compare first waits for what a user would
// see at that end (the counts box, the filled list and its count, "A&bort
// Scanning" off, the status panes), never for a time.
#ifndef TARVIK_GUI_MAIN_DIALOG_SESSION_H
#define TARVIK_GUI_MAIN_DIALOG_SESSION_H

#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "tarvik32.h"
#include "tarvik32_resource.h"

namespace gui {

constexpr const char *kMainCaption = "Folvane";

// Runs the main dialog as TARVIK32_DlgBox does, with steps driving it from
// the driver thread; closes it with "E&xit" afterwards if the steps left it
// open.  Answers the dialog's end code.
INT_PTR run_main_dialog(const std::function<void(HWND)> &steps);

// A directory as the lists keep it with full paths: no drive, upper case,
// ending in "\" (then whatever lies below it).
std::string stored(const std::string &root, const std::string &below = "");

// Puts a line into a list box directly (the chooser is tested on its own).
void add_line(HWND dialog, int list, const std::string &line);

// What a message box showed, in one text to compare: caption | text | icon.
std::string seen(const MessageBoxInfo &box);

// The text of pane n (1 to 5) of a dialog's status bar (the main dialog's
// or the "File Usage " dialog's); "(no status bar)" when it has none.
std::string status_text(HWND dialog, int pane);

// ---- Scans ---------------------------------------------------------------------------

enum class Side { Master, Slave };

// The side's list box, its count and its Create button.
int list_of(Side side);
int count_of(Side side);
int create_of(Side side);

// "1 Directory and 4 Files were scanned": what the counts box says.
std::string counts_text(int lines, int files);

// Waits until the main dialog shows that a scan of the side ran to its end:
// "A&bort Scanning" off, the scan and count panes (3 and 2) emptied, the
// side's count saying `files` and its list no longer the directories it was
// given (`given`) but the files found, or "Scanned!".  The boxes of the end
// (the counts, what was left out) must have been answered.
bool wait_scan_end(HWND main, Side side, const std::vector<std::string> &given, int files,
                   int timeout_ms = kTimeoutMs);

// Creates the side's list from the directories it holds: presses Create,
// answers the counts box and waits for the scan's end (wait_scan_end).
// Answers the counts box as it was seen; EXPECTs the end.
MessageBoxInfo scan_list(HWND main, Side side, int files);

// Waits until the main dialog shows an aborted scan: "A&bort Scanning" off
// and the count pane saying "Aborted".
bool wait_scan_aborted(HWND main, int timeout_ms = kTimeoutMs);

// Presses "A&bort Scanning", answers its question Yes and waits for the
// aborted scan (wait_scan_aborted).  False when no question came or the
// scan did not show as aborted.
bool abort_scan(HWND main);

}  // namespace gui

#endif
