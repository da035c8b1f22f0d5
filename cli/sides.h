// Filling a side's file table ("MASTER" or "SLAVE") from what the command
// line names: directories are scanned as the dialogs scan them, a list file
// is loaded as the dialogs load it.
#ifndef CLI_SIDES_H
#define CLI_SIDES_H

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/progress.h"

#include <string>
#include <vector>

namespace cli {

struct SideOutcome {
    bool usable = false;      // the table holds the side, maybe without some files
    bool complete = false;    // and nothing was left out
    bool table_full = false;  // files were left out because a list holds no more
};

// Scans the directories into `table` with the options' CRC, path form and
// depth; files left out are said on standard error with their count.  A
// directory that cannot be listed at all makes the side unusable.
SideOutcome scan_directories(const std::vector<std::string> &directories, const char *table,
                             const Options &options, const Console &console, Progress &progress);

// A directory is scanned; a file is loaded as a saved list.  Anything else,
// and a file that is not a list, makes the side unusable (said on
// standard error).
SideOutcome fill_side(const std::string &operand, const char *table, const Options &options,
                      const Console &console, Progress &progress);

// The table of a side that holds no file yet (an empty directory is never
// given one by its scan), so that every file of the other side is reported.
void ensure_file_table(const char *table);

}  // namespace cli

#endif
