// CASE: a slave file whose name differs from the master's only in case,
// renamed in one move (never a copy and a delete, which on a file system
// that ignores case would delete the file just copied).
#include "syncing/actions.h"

namespace syncing {
namespace {

std::string last_part(const std::string &relative) {
    const size_t cut = relative.rfind('/');
    return cut == std::string::npos ? relative : relative.substr(cut + 1);
}

// Whether the directory holds an entry of exactly this name (a status call
// would find it in any case).
bool holds_exactly(const std::string &directory, const std::string &name) {
    platform::DirListing listing(directory);
    platform::DirEntry entry;
    while (listing.next(entry))
        if (entry.name == name) return true;
    return false;
}

}  // namespace

ActionResult rename_case(RunContext &run, const Action &action) {
    const std::string link = link_on_the_way(run.plan.slave_root, action.from, true);
    if (!link.empty()) return outcome_of(Outcome::Changed, "now a symbolic link on the slave: " + link);
    const std::string from = under_root(run.plan.slave_root, action.from);
    const std::string to = under_root(run.plan.slave_root, action.path);
    const std::string directory = parent_of(to);
    const bool old_there = holds_exactly(directory, last_part(action.from));
    if (!old_there && holds_exactly(directory, last_part(action.path))) return outcome_of(Outcome::AlreadyEqual, "");
    if (!old_there) return outcome_of(Outcome::Changed, "the slave's file is gone");
    if (action.target.exists) {
        const std::string change = state_change(action.target, platform::path_status(from.c_str()));
        if (!change.empty()) return outcome_of(Outcome::Changed, "the slave's file changed since the plan: " + change);
    }
    const int32_t moved = platform::move_path(from.c_str(), to.c_str());
    if (moved != 0) return outcome_of(Outcome::Failed, system_cause(moved), moved);
    run.touched.insert(directory);
    return outcome_of(Outcome::Done, "");
}

}  // namespace syncing
