// The lines the program writes to standard error: one per trouble, naming
// the path (or the option) and the cause.
#ifndef CLI_MESSAGES_H
#define CLI_MESSAGES_H

#include "cli/cli.h"

#include <cstdint>
#include <string>

namespace cli {

// "tarvik: SUBJECT: CAUSE", and the same as a line on standard error; the
// subject, a path or an option, shown as names are (quoted where it holds
// what a terminal would act on or a line break).
std::string error_text(const std::string &subject, const std::string &cause);
void error_line(const Console &console, const std::string &subject, const std::string &cause);

// A text of our own (a cause, a reason) as a terminal may show it: as it is,
// or quoted whole where it came to hold a name's raw bytes.
std::string safe_text(const std::string &text);

// A side or list of no files, said on standard error (also with --quiet):
// "tarvik: OPERAND: holds no files: WHAT".  A compare or a search over
// nothing must never pass for one that found nothing.
void no_files_line(const Console &console, const std::string &operand, const char *what);

// What a negated system error code of the platform layer means.
std::string error_cause(int32_t negated_code);

// Why a file could not be written, from the answer of the save (a negated
// system error code, or the engine's TB_ERR_DISK_FULL): "could not be
// written: disk full".
std::string write_failure(int32_t answer);

// Why a path whose status cannot be read cannot be used: opening it tells.
std::string unreadable_cause(const std::string &path);

// A number of bytes as a person reads it: exact below a KiB, else in the
// largest binary unit that leaves a whole part, to one decimal ("95.4 MiB").
std::string size_text(uint64_t bytes);

// One line for each temporary of an earlier save that a save beside it
// found and could not remove (another user's): it is left in place, and the
// save went on.
void kept_temporary_lines(const Console &console);

}  // namespace cli

#endif
