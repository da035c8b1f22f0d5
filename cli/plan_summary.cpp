// The copy's summaries.
#include "cli/plan_summary.h"

#include "cli/messages.h"
#include "compare/name_text.h"
#include "platform/platform.h"

#include <cstdio>

namespace cli {

namespace {

// The kinds in the order of the plan, as the summary counts them.
struct KindWords {
    // The first three fields must stay in step with the initialisers of kKinds, which fills them
    // by position.
    syncing::ActionKind kind;
    const char *one, *many;  // "1 copy", "2 copies"
    bool has_bytes;
};

// The order here is the order of the counts in the summary line. Skip has one form for both
// numbers, as "1 skipped" and "2 skipped" read alike.
const KindWords kKinds[] = {
    {syncing::ActionKind::Mkdir, "directory to make", "directories to make", false},
    {syncing::ActionKind::Case, "case rename", "case renames", false},
    {syncing::ActionKind::Copy, "copy", "copies", true},
    {syncing::ActionKind::Update, "update", "updates", true},
    {syncing::ActionKind::Delete, "deletion", "deletions", true},
    {syncing::ActionKind::Skip, "skipped", "skipped", false},
};

// One copy gives "1 copy" and two give "2 copies", each followed by its bytes in parentheses; a
// kind without has_bytes, such as a case rename, ends after the word.
std::string kind_text(const KindWords &k, const syncing::KindTotal &total) {
    std::string text = std::to_string(total.count) + " " + (total.count == 1 ? k.one : k.many);
    if (k.has_bytes) text += " (" + size_text(total.bytes) + ")";
    return text;
}

// A failed query for the free room is no error: the line still says what is needed, and `free` is
// read only after the call succeeds.
std::string room_line(const syncing::Plan &plan, const syncing::PlanTotals &totals) {
    std::string line = "tarvik: room needed on the slave: " + size_text(totals.bytes_needed);
    uint64_t free = 0;
    if (platform::free_bytes(plan.slave_root.c_str(), &free)) return line + " of " + size_text(free) + " free";
    return line + ", free room unknown";
}

}  // namespace

std::vector<std::string> plan_summary_lines(const syncing::Plan &plan) {
    const syncing::PlanTotals totals = syncing::plan_totals(plan);
    std::string counts, skipped;
    for (const KindWords &k : kKinds) {
        const syncing::KindTotal total = syncing::total_of(totals, k.kind);
        if (total.count == 0) continue;
        // Skips stay out of `counts`, so that an empty `counts` means no work. Three skips alone
        // give "tarvik: nothing to do; 3 skipped", with no room line.
        if (k.kind == syncing::ActionKind::Skip) skipped = "; " + kind_text(k, total);
        else counts += (counts.empty() ? "" : ", ") + kind_text(k, total);
    }
    if (counts.empty()) return {"tarvik: nothing to do" + skipped};
    // Only deletions and updates take away a file on the slave, so a plan of copies alone gets no
    // note on the backup. The note is added after the test for empty counts and before the skips.
    if (totals.kinds[static_cast<int>(syncing::ActionKind::Delete)].count != 0 ||
        totals.kinds[static_cast<int>(syncing::ActionKind::Update)].count != 0)
        counts += plan.options.backup ? "; what is replaced or deleted goes into the backup folder"
                                      : "; what is replaced or deleted is removed for good";
    return {"tarvik: to do: " + counts + skipped, room_line(plan, totals)};
}

// One line for each refusal, in the order given, and none for an empty list. Under --force the
// lift is left out, as the limit no longer holds.
std::vector<std::string> refusal_lines(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals) {
    std::vector<std::string> lines;
    for (const syncing::Refusal &refusal : refusals)
        lines.push_back(plan.options.force ? "tarvik: limit lifted by --force: " + safe_text(refusal.text)
                                           : "tarvik: refused: " + safe_text(refusal.text) + " (" + refusal.lift + ")");
    return lines;
}

void say_plan_summary(const syncing::Plan &plan, const std::vector<syncing::Refusal> &refusals,
                      const Options &options, const Console &console) {
    // With --quiet the summary is not even built, so the free room is not asked for.
    if (!options.quiet) say_lines(console, plan_summary_lines(plan));
    say_lines(console, refusal_lines(plan, refusals));
}

// The first line is there even when nothing was done; the others follow only where they apply.
std::vector<std::string> apply_summary_lines(const syncing::ApplyReport &report) {
    std::vector<std::string> lines;
    lines.push_back("tarvik: " + std::to_string(report.done) + " done (" + size_text(report.bytes_done) + "), " +
                    std::to_string(report.not_done) + " not done");
    if (report.disk_full) lines.push_back("tarvik: the slave's disk is full: the run stopped there");
    if (report.stopped) lines.push_back("tarvik: stopped by the user after the current file");
    if (!report.backup_folder.empty())
        lines.push_back("tarvik: what was replaced or deleted is in " + compare::shown_name(report.backup_folder));
    return lines;
}

void say_lines(const Console &console, const std::vector<std::string> &lines) {
    // The line goes through "%s", so a percent sign in a file name is printed and not read as a
    // format. The line feed is added here: lines come without one.
    for (const std::string &line : lines) std::fprintf(console.err, "%s\n", line.c_str());
}

}  // namespace cli
