// The actions of a plan, each carried out on its own with the checks that
// keep it from losing a file.  Internal to the library.
#ifndef SYNCING_ACTIONS_H
#define SYNCING_ACTIONS_H

#include "syncing/apply_parts.h"

#include <functional>
#include <memory>

namespace syncing {

// One line for a negated system code.
std::string system_cause(int32_t code);
ActionResult outcome_of(Outcome outcome, std::string cause, int32_t code = 0);

// Files and bytes done, passed on after each file and each MiB.
class Progress {
public:
    explicit Progress(const std::function<void(uint64_t, uint64_t)> &report) : report_(report) {}
    void add_bytes(uint64_t bytes);
    void file_done();

private:
    const std::function<void(uint64_t, uint64_t)> &report_;
    uint64_t files_ = 0, bytes_ = 0, last_report_ = 0;
};

// What every action of a run needs.
struct RunContext {
    const Plan &plan;
    compare::TimeTolerance window;  // copy_window of the plan's
    BackupFolder *backup = nullptr;  // null: --no-backup
    Progress *progress = nullptr;
    bool batched = false;            // the volume is flushed once per batch
    std::set<std::string> touched;   // directories whose entries changed
    bool swept = false;              // the run sweeps each directory's temporaries once
};

// ---- COPY and UPDATE ---------------------------------------------------------------
// A copy in its temporary, waiting to take its target's place.
struct PendingCopy {
    size_t index = 0;
    std::string source, target;
    platform::PathStatus source_status;  // right before the copy
    std::unique_ptr<platform::ReplacingFile> file;
};
// Checks the action against the disk and writes the copy into its
// temporary.  True with `pending` filled when it waits for its commit; else
// false with the result (Changed, AlreadyEqual, Failed: a full disk is
// Failed with code -112, its temporary already dropped).
// May run on several threads at once for the files of one batch: it only
// reads `run`; `progress` (null: none) and `checked` (directories found no
// link) are the calling thread's.
bool write_copy(const RunContext &run, size_t index, PendingCopy *pending, ActionResult *result, Progress *progress,
                std::set<std::string> *checked);
// Puts a written copy in place (what it replaces into the backup) and
// checks the target.
ActionResult commit_copy(RunContext &run, PendingCopy &pending);

// ---- The others ------------------------------------------------------------------
ActionResult make_planned_directory(RunContext &run, const Action &action);
ActionResult rename_case(RunContext &run, const Action &action);
ActionResult delete_planned(RunContext &run, const Action &action);

}  // namespace syncing

#endif
