// What a copy says on standard error beside its lines: a plan's counts and
// bytes per kind, the room it needs against the slave's free room, and each
// refusal (or each limit --force lifted); after an apply, what was done.
#ifndef CLI_PLAN_SUMMARY_H
#define CLI_PLAN_SUMMARY_H

#include "cli/cli.h"
#include "syncing/syncing.h"

#include <string>
#include <vector>

namespace cli {

// One line per kind the plan holds ("tarvik: 2 COPY, 1234 bytes"), the
// room line, then the refusals: "refused: ..." or, forced, "limit lifted by
// --force: ...".
std::vector<std::string> plan_summary_lines(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals);

// "tarvik: 3 done, 1234 bytes; 1 not done", and why the run ended early.
std::vector<std::string> apply_summary_lines(const syncing::ApplyReport &report);

// Each line on standard error (they begin with "tarvik: ").
void say_lines(const Console &console, const std::vector<std::string> &lines);

}  // namespace cli

#endif
