// What a copy says on standard error beside its lines: a plan's counts and
// bytes per kind, the room it needs against the slave's free room, and each
// refusal (or each limit --force lifted); after an apply, what was done.
#ifndef CLI_PLAN_SUMMARY_H
#define CLI_PLAN_SUMMARY_H

#include "cli/cli.h"
#include "cli/options.h"
#include "syncing/syncing.h"

#include <string>
#include <vector>

namespace cli {

// One line per kind the plan holds ("tarvik: 2 COPY, 1234 bytes"), and the
// room line.
std::vector<std::string> plan_summary_lines(const syncing::Plan &plan);
// Each refusal, "tarvik: refused: ...", or where the plan is forced "tarvik:
// limit lifted by --force: ...": said with --quiet too.
std::vector<std::string> refusal_lines(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals);

// Both on standard error: the counts and room not with --quiet, the
// refusals always.
void say_plan_summary(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals,
                      const Options &options, const Console &console);

// "tarvik: 3 done, 1234 bytes; 1 not done", and why the run ended early.
std::vector<std::string> apply_summary_lines(const syncing::ApplyReport &report);

// Each line on standard error (they begin with "tarvik: ").
void say_lines(const Console &console, const std::vector<std::string> &lines);

}  // namespace cli

#endif
