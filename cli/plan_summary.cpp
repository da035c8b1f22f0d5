// The copy's summaries.
#include "cli/plan_summary.h"

#include "cli/messages.h"
#include "compare/name_text.h"
#include "platform/platform.h"

namespace cli {

namespace {

// The kinds in the order of the plan, and whether their bytes count.
struct KindLine {
    syncing::ActionKind kind;
    bool has_bytes;
};

const KindLine kKinds[] = {
    {syncing::ActionKind::Mkdir, false}, {syncing::ActionKind::Case, false},  {syncing::ActionKind::Copy, true},
    {syncing::ActionKind::Update, true}, {syncing::ActionKind::Delete, true}, {syncing::ActionKind::Skip, false},
};

std::string room_line(const syncing::Plan &plan, const syncing::PlanTotals &totals) {
    std::string line = "tarvik: room needed on the slave: " + std::to_string(totals.bytes_needed) + " bytes";
    uint64_t free = 0;
    if (platform::free_bytes(plan.slave_root.c_str(), &free)) return line + ", free: " + std::to_string(free) + " bytes";
    return line + ", free: unknown";
}

}  // namespace

std::vector<std::string> plan_summary_lines(const syncing::Plan &plan) {
    const syncing::PlanTotals totals = syncing::plan_totals(plan);
    std::vector<std::string> lines;
    for (const KindLine &k : kKinds) {
        const syncing::KindTotal total = syncing::total_of(totals, k.kind);
        if (total.count == 0) continue;
        std::string line = "tarvik: " + std::to_string(total.count) + " " + syncing::action_word(k.kind);
        if (k.has_bytes) line += ", " + std::to_string(total.bytes) + " bytes";
        lines.push_back(line);
    }
    if (lines.empty()) lines.push_back("tarvik: nothing to do");
    lines.push_back(room_line(plan, totals));
    return lines;
}

std::vector<std::string> refusal_lines(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals) {
    std::vector<std::string> lines;
    const char *lead = plan.options.force ? "tarvik: limit lifted by --force: " : "tarvik: refused: ";
    for (const syncing::Refusal &refusal : refusals)
        lines.push_back(lead + safe_text(refusal.text));
    return lines;
}

void say_plan_summary(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals,
                      const Options &options, const Console &console) {
    if (!options.quiet) say_lines(console, plan_summary_lines(plan));
    say_lines(console, refusal_lines(plan, refusals));
}

std::vector<std::string> apply_summary_lines(const syncing::ApplyReport &report) {
    std::vector<std::string> lines;
    lines.push_back("tarvik: " + std::to_string(report.done) + " done, " + std::to_string(report.bytes_done) +
                    " bytes; " + std::to_string(report.not_done) + " not done");
    if (report.disk_full) lines.push_back("tarvik: the slave's disk is full: the run stopped there");
    if (report.stopped) lines.push_back("tarvik: stopped by the user after the current file");
    if (!report.backup_folder.empty())
        lines.push_back("tarvik: what was replaced or deleted is in " + compare::shown_name(report.backup_folder));
    return lines;
}

void say_lines(const Console &console, const std::vector<std::string> &lines) {
    for (const std::string &line : lines) std::fprintf(console.err, "%s\n", line.c_str());
}

}  // namespace cli
