// MKDIR: a directory a copy needs, made on the slave.
#include "syncing/actions.h"

namespace syncing {

ActionResult make_planned_directory(RunContext &run, const Action &action) {
    // With true the last part is checked too, so a link bearing the directory's own name ends as
    // Changed instead of passing for a directory below.
    const std::string link = link_on_the_way(run.plan.slave_root, action.path, true);
    if (!link.empty()) return outcome_of(Outcome::Changed, "now a symbolic link on the slave: " + link);
    const std::string path = under_root(run.plan.slave_root, action.path);
    const platform::PathStatus now = platform::path_status(path.c_str());
    if (now.kind == platform::PathKind::Directory) return outcome_of(Outcome::AlreadyEqual, "");
    // Failure is read as nothing there, the one status that goes on to make_directory.
    if (now.kind != platform::PathKind::Failure)
        return outcome_of(Outcome::Changed, "the slave now has a file of that name");
    const int32_t made = platform::make_directory(path.c_str());
    if (made != 0) return outcome_of(Outcome::Failed, system_cause(made), made);
    // Reached only after success, so touched gains no parent for a directory that was not made.
    run.touched.insert(parent_of(path));
    return outcome_of(Outcome::Done, "");
}

}  // namespace syncing
