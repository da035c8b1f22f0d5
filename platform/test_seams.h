// Hooks for the tests: make file writes fail on purpose and watch writes,
// beeps and message boxes.  Only tests include this header; production code never sets them.
#ifndef PLATFORM_TEST_SEAMS_H
#define PLATFORM_TEST_SEAMS_H

#include <cstdint>

namespace platform {

// Makes the k-th file_write from now on (1-based) fail; 0 turns it off.
void fail_write_after(int k);
// Ends the process at the k-th file_write from now on (1-based), before it
// writes, the way a kill does: no destructor, no handler, no flush runs
// (SIGKILL on POSIX, TerminateProcess on Windows); 0 turns it off.
void kill_at_write(int k);
// Makes every save write a named temporary, as on a file system without
// unnamed files (POSIX; Windows always does); false turns it off.
void use_named_temporaries(bool named);
// Makes every move answer as a file system that does not know the system's
// "never replace" flag (POSIX; Windows has no such flag), so that the moves
// made without it can be tested; false turns it off.
void refuse_no_replace_moves(bool refused);
// The steps by which a save's bytes reach the disk under the target's name.
enum class SaveStep {
    FileFlushed,       // the temporary's bytes are on the disk
    Replaced,          // the temporary has the target's name
    DirectoryFlushed,  // the new name is on the disk (POSIX; Windows has no such step)
};
// Calls observer at each step of every ReplacingFile::commit, before the
// step; an answer of true makes that step fail as the system would fail it
// (an input/output error).  Null turns it off.
void observe_save_steps(bool (*observer)(SaveStep step));
// Calls observer with the byte count of every file_write; null turns it off.
void observe_writes(void (*observer)(uint32_t count));
// Calls observer on every beep (the beep still sounds); null turns it off.
void observe_beeps(void (*observer)());
// Calls observer instead of showing a message box (no box appears, so tests
// need nobody to close it); null shows boxes again.
void observe_boxes(void (*observer)(const char *text, const char *caption));

}  // namespace platform

#endif
