// The lines of a copy: each action of a plan, and each action an apply did
// not do, in the format the options ask for:
//   line   the word padded so that the paths align, the path below the
//          roots with the system's separator, and in parentheses what the
//          reader must know ("SKIP    c.txt  (a symbolic link)", "CASE
//          Foo.txt  (from foo.txt)"); a name that holds what a terminal would
//          act on is quoted as git quotes paths, so no name forges a line;
//   table  word, path and detail separated by tabs;
//   json   one object: "action", "path", "from", "reason", "source" and
//          "target" with the size, time and CRC the plan saw, "path_bytes"
//          (base64) beside a path that is no UTF-8; strict JSON whatever the
//          bytes; an action not done has its "outcome" and "cause" too.
// Each ends with a line feed, or under -0 with NUL and every name exact (the
// line format then holds the word and the path alone; in the table format
// each field ends with NUL).
#ifndef CLI_PLAN_OUTPUT_H
#define CLI_PLAN_OUTPUT_H

#include "cli/options.h"
#include "syncing/syncing.h"

#include <string>

namespace cli {

// One action of a plan (SKIPs too).
std::string action_text(const syncing::Action &action, const Options &options);

// One action that an apply did not do: its outcome's word, its path and the
// cause.
std::string not_done_text(const syncing::Action &action, const syncing::ActionResult &result,
                          const Options &options);

// A plan's relative path ('/' between its parts) with the system's separator.
std::string system_path(const std::string &plan_path);

}  // namespace cli

#endif
