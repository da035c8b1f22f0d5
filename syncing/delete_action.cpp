// DELETE: a slave file the master does not have, moved into the backup
// folder (removed for good only with --no-backup).
#include "syncing/actions.h"

namespace syncing {

// Nothing on the slave changes until each check has passed. Links are looked for first, because a
// path that runs through one would reach a file outside the planned place. A path with no status
// counts as already equal, since there is nothing left to delete.
ActionResult delete_planned(RunContext &run, const Action &action) {
    const std::string link = link_on_the_way(run.plan.slave_root, action.path, true);
    if (!link.empty()) return outcome_of(Outcome::Changed, "now a symbolic link on the slave: " + link);
    const std::string path = under_root(run.plan.slave_root, action.path);
    const platform::PathStatus now = platform::path_status(path.c_str());
    if (now.kind == platform::PathKind::Failure) return outcome_of(Outcome::AlreadyEqual, "");
    const bool directory = now.kind == platform::PathKind::Directory;
    if (!directory) {
        // Only a file is compared with the state the plan recorded; a directory goes on without
        // this check.
        const std::string change = state_change(action.target, now);
        if (!change.empty()) return outcome_of(Outcome::Changed, "the slave's file changed since the plan: " + change);
    }
    int32_t result;
    if (run.backup) {
        std::string backup;
        result = run.backup->place_for(action.path, &backup);
        // Skipped when no place was found, so result keeps the first error for the Failed outcome.
        if (result == 0) result = platform::move_path(path.c_str(), backup.c_str());
    } else {
        result = directory ? platform::remove_directory(path.c_str()) : platform::file_delete(path.c_str());
    }
    if (result != 0) return outcome_of(Outcome::Failed, system_cause(result), result);
    run.touched.insert(parent_of(path));
    return outcome_of(Outcome::Done, "");
}

}  // namespace syncing
