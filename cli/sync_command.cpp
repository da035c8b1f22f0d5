// tarvik sync [options] MASTER SLAVE
//
// The compare's scans of two directories made into a plan of what a copy
// from the master to the slave would do, checked as a whole against the
// limits, and shown: an action a line on standard output (SKIPs too, so
// that nothing the copy leaves alone goes unseen), the counts, the room it
// needs and each refusal on standard error.  Nothing is changed unless
// --apply is given, and then only when no limit refuses the plan.
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/plan_output.h"
#include "cli/plan_summary.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "compare/file_tables.h"
#include "platform/platform.h"
#include "syncing/syncing.h"

namespace cli {

namespace {

syncing::PlanOptions plan_options(const Options &options) {
    syncing::PlanOptions o;
    o.mode = options.mirror ? syncing::Mode::Mirror : syncing::Mode::Update;
    o.overwrite_newer = options.overwrite_newer;
    o.backup = !options.no_backup;
    o.crc = options.crc;
    o.verify_crc = options.verify_crc;
    o.ignore_case = options.ignore_case;
    o.tolerance = options.tolerance;
    o.max_delete = options.max_delete;
    o.force = options.force;
    return o;
}

// A copy reads from a tree and writes into one: a saved list is neither.
bool refuse_list_operands(const Options &options, const Console &console) {
    bool refused = false;
    for (const std::string &operand : options.operands) {
        if (!is_list_operand(operand)) continue;
        error_line(console, operand, "a list file: a copy needs a directory on each side");
        refused = true;
    }
    return refused;
}

// A root that is missing or cannot be listed is not scanned: the limits
// refuse the plan and say why, rather than the scan.
bool listable_directory(const std::string &path) {
    return platform::path_status(path.c_str()).kind == platform::PathKind::Directory &&
           platform::DirListing(path).is_open();
}

std::string root_of(const std::string &operand) {
    const std::string full = platform::full_path(operand);
    return full.empty() ? operand : full;
}

syncing::SideFacts facts_of(bool exists, Side &side, const SideOutcome &outcome) {
    syncing::SideFacts facts;
    facts.exists = exists && outcome.usable;
    facts.files = side.list().size();
    facts.not_read = outcome.not_read;
    return facts;
}

uint64_t pending_actions(const syncing::Plan &plan) {
    uint64_t pending = 0;
    for (const syncing::Action &action : plan.actions) pending += action.kind != syncing::ActionKind::Skip;
    return pending;
}

void print_plan(const syncing::Plan &plan, const Options &options, const Console &console) {
    for (const syncing::Action &action : plan.actions) {
        const std::string text = action_text(action, options);
        std::fwrite(text.data(), 1, text.size(), console.out);
    }
}

}  // namespace

int sync_command(const Options &given, const Console &console) {
    Options options = given;
    options.keep_case = !options.ignore_case;
    options.own_names = {syncing::kBackupFolder, syncing::kLockFile, syncing::kJournalFile};
    if (refuse_list_operands(options, console)) return kTrouble;
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    const std::string &master_operand = options.operands[0], &slave_operand = options.operands[1];
    const bool master_exists = listable_directory(master_operand), slave_exists = listable_directory(slave_operand);
    Side master(compare::kMasterTable, filters.cursor()), slave(compare::kSlaveTable, filters.cursor());
    SideOutcome m, s;
    {
        Progress progress(console.err, console.err_is_terminal && !options.quiet);
        progress.begin("scanning");
        fill_pair(master, master_operand, &m, master_exists, slave, slave_operand, &s, slave_exists, options,
                  progress);
    }
    master.say(console);
    slave.say(console);

    syncing::PlanInput input;
    input.master_root = root_of(master_operand);
    input.slave_root = root_of(slave_operand);
    input.master = &master.list();
    input.slave = &slave.list();
    input.master_not_read = &master.not_read();
    input.slave_not_read = &slave.not_read();
    input.master_facts = facts_of(master_exists, master, m);
    input.slave_facts = facts_of(slave_exists, slave, s);
    input.options = plan_options(options);
    syncing::Plan plan;
    if (syncing::make_plan(input, &plan) != 0) {
        std::fprintf(console.err, "tarvik: out of memory\n");
        return kTrouble;
    }
    const std::vector<syncing::Refusal> refusals = syncing::check_limits(plan);
    const bool refused = !refusals.empty() && !options.force;
    print_plan(plan, options, console);
    say_plan_summary(plan, refusals, options, console);
    if (refused) return kTrouble;
    if (!options.plan_file.empty()) {
        const int32_t written = syncing::write_plan_file(plan, options.plan_file);
        if (written != 0) {
            error_line(console, options.plan_file, "the plan " + write_failure(written));
            return kTrouble;
        }
    }
    if (options.apply_now) return apply_and_report(plan, options, console);
    const bool trouble = (master_exists && !m.complete) || (slave_exists && !s.complete);
    return exit_code(trouble, pending_actions(plan) > 0 ? 1 : 0);
}

}  // namespace cli
