// tarvik apply [options] PLAN
//
// Carries out a plan that sync wrote, exactly as it was planned: the file
// is refused whole when it is damaged or not a plan, the limits are looked
// at again on disk before the first change, and each action is checked
// against the state it was planned on right before it runs.  Also the end
// of sync --apply.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/plan_output.h"
#include "cli/plan_summary.h"
#include "cli/progress.h"

#include "platform/platform.h"
#include "syncing/syncing.h"

#include <atomic>

namespace cli {

namespace {

std::string read_failure(const syncing::PlanReadResult &read) {
    switch (read.status) {
    case syncing::PlanRead::Loaded: return "";
    case syncing::PlanRead::Unreadable:
        return "could not be read" + (read.reason.empty() ? std::string() : ": " + read.reason);
    case syncing::PlanRead::NotAPlan: return "not a plan file (one that tarvik sync --plan wrote)";
    case syncing::PlanRead::Damaged: return "a damaged plan file, not applied: " + read.reason;
    case syncing::PlanRead::NoMemory: return "out of memory";
    }
    return "could not be read";
}

uint64_t action_count(const syncing::Plan &plan) {
    uint64_t count = 0;
    for (const syncing::Action &action : plan.actions) count += action.kind != syncing::ActionKind::Skip;
    return count;
}

bool done_well(syncing::Outcome outcome) {
    return outcome == syncing::Outcome::Done || outcome == syncing::Outcome::AlreadyEqual;
}

// Watches for the user's interruption while it lives: the run then ends
// after the current file.
class InterruptWatch {
public:
    InterruptWatch() { platform::watch_interrupts(&stop_); }
    ~InterruptWatch() { platform::watch_interrupts(nullptr); }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;
    const std::atomic<bool> *flag() const { return &stop_; }

private:
    std::atomic<bool> stop_{false};
};

}  // namespace

int apply_and_report(const syncing::Plan &plan, const Options &options, const Console &console) {
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("copying", action_count(plan), syncing::plan_totals(plan).bytes_to_write);
    InterruptWatch interrupts;
    syncing::ApplyOptions apply;
    apply.stop = interrupts.flag();
    apply.on_progress = [&](uint64_t files, uint64_t bytes) { progress.done(files, bytes); };
    apply.on_result = [&](size_t index, const syncing::ActionResult &result) {
        if (done_well(result.outcome) || index >= plan.actions.size()) return;
        progress.clear();
        const std::string text = not_done_text(plan.actions[index], result, options);
        std::fwrite(text.data(), 1, text.size(), console.out);
    };
    syncing::ApplyReport report;
    std::string start_cause;
    const int32_t started = syncing::apply_plan(plan, apply, &report, &start_cause);
    progress.clear();
    if (started != syncing::kApplied) {
        error_line(console, plan.slave_root,
                   "nothing was changed: " + (start_cause.empty() ? std::string("the copy did not start") : start_cause));
        return kTrouble;
    }
    const bool whole = report.not_done == 0 && !report.stopped && !report.disk_full;
    if (!options.quiet || !whole) say_lines(console, apply_summary_lines(report));
    return whole ? kNoDifference : kTrouble;
}

int apply_command(const Options &options, const Console &console) {
    const std::string &file = options.operands[0];
    syncing::Plan plan;
    const syncing::PlanReadResult read = syncing::read_plan_file(file, &plan);
    if (read.status != syncing::PlanRead::Loaded) {
        error_line(console, file, read_failure(read));
        return kTrouble;
    }
    // The limits as the disk is now: a plan that was fine when written may
    // not be any more (an unmounted slave, say).
    const std::vector<syncing::Refusal> refusals = syncing::check_limits(plan);
    say_plan_summary(plan, refusals, options, console);
    if (!refusals.empty() && !plan.options.force) return kTrouble;
    return apply_and_report(plan, options, console);
}

}  // namespace cli
