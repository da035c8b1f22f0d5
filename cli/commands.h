// The program's commands, one file each.  Each answers the exit code.
#ifndef CLI_COMMANDS_H
#define CLI_COMMANDS_H

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/results.h"
#include "syncing/syncing.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cli {

int compare_command(const Options &options, const Console &console);
int scan_command(const Options &options, const Console &console);
int duplicates_command(const Options &options, const Console &console);
int usage_command(const Options &options, const Console &console);
int sync_command(const Options &options, const Console &console);
int apply_command(const Options &options, const Console &console);

// Carries out a plan (sync --apply, apply FILE): a line for each action not
// done on standard output, what was done on standard error, and the exit
// code: 0 only when every action was done and verified.
int apply_and_report(const syncing::Plan &plan, const Options &options, const Console &console);

// A search over one side (duplicates, usage): fills the side's file list
// from the operand, runs `search` over it when it could, and shows its hits.
int search_command(const Options &options, const Console &console, const Search &search);

// The help text, and the version line.
const char *help_text();
std::string version_text();

// The exit code once results are shown: trouble wins, then whether any
// result was displayed.
int exit_code(bool trouble, uint32_t displayed);

}  // namespace cli

#endif
