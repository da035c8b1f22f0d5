// Carrying a plan out: the limits, the lock and the journal, then each
// action in the plan's order.  Copies go in batches where the volume can be
// flushed at once: each batch's files are written into their temporaries,
// the volume flushed once, and then each is checked and put in place; a
// flush per file would make a copy of many small files many times slower.
#include "syncing/actions.h"

#include <ctime>

namespace syncing {
namespace {

constexpr size_t kBatchFiles = 128;
constexpr uint64_t kBatchBytes = 64u << 20;
constexpr size_t kActionsPerJournal = 128;  // other actions between two journal saves

bool is_copy(ActionKind kind) { return kind == ActionKind::Copy || kind == ActionKind::Update; }

// A copy of the batch: written and waiting, or already decided (changed,
// equal, failed) and waiting only for its place in the order of results.
struct BatchEntry {
    PendingCopy pending;
    bool decided = false;
    ActionResult result;
};

class Run {
public:
    Run(const Plan &plan, const ApplyOptions &options, ApplyReport *report, BackupFolder *backup,
        Progress *progress, uint32_t identity, std::vector<bool> journal)
        : plan_(plan), options_(options), report_(report), context_{plan, copy_window(plan.options.tolerance),
                                                                    backup, progress, false, {}, {}},
          identity_(identity), journal_path_(under_root(plan.slave_root, kJournalFile)),
          earlier_(std::move(journal)), done_(earlier_) {
        context_.batched = platform::flush_volume(plan.slave_root.c_str());
    }

    int32_t start() { return write_journal(journal_path_, identity_, done_); }

    void carry_out() {
        for (size_t i = 0; i < plan_.actions.size(); ++i) {
            const Action &action = plan_.actions[i];
            if (action.kind == ActionKind::Skip) continue;
            if (!halted() && options_.stop && options_.stop->load()) {
                report_->stopped = true;
                flush_batch();
            }
            if (halted()) {
                not_done(i);
            } else if (earlier_[i]) {
                if (is_copy(action.kind))
                    platform::remove_stale_temporaries(under_root(plan_.slave_root, action.path).c_str());
                finish(i, outcome_of(Outcome::AlreadyEqual, "done by an earlier run"));
            } else if (is_copy(action.kind)) {
                add_copy(i);
            } else {
                flush_batch();
                finish(i, other_action(action));
                if (++since_journal_ >= kActionsPerJournal) save_journal();
            }
        }
        flush_batch();
        if (halted()) {
            save_journal();
        } else {
            platform::file_delete(journal_path_.c_str());
            platform::remove_stale_temporaries(journal_path_.c_str());
        }
    }

private:
    bool halted() const { return report_->stopped || report_->disk_full; }

    ActionResult other_action(const Action &action) {
        switch (action.kind) {
            case ActionKind::Mkdir: return make_planned_directory(context_, action);
            case ActionKind::Case: return rename_case(context_, action);
            default: return delete_planned(context_, action);
        }
    }

    void add_copy(size_t index) {
        batch_.emplace_back();
        BatchEntry &entry = batch_.back();
        if (!write_copy(context_, index, &entry.pending, &entry.result)) {
            entry.decided = true;
            if (entry.result.code == -platform::kDiskFullError) report_->disk_full = true;
        } else {
            batch_bytes_ += entry.pending.source_status.size;
        }
        if (!context_.batched || report_->disk_full || batch_.size() >= kBatchFiles || batch_bytes_ >= kBatchBytes)
            flush_batch();
    }

    void flush_batch() {
        if (batch_.empty()) return;
        if (context_.batched && !platform::flush_volume(plan_.slave_root.c_str())) {
            // The bytes are not known to be on the disk: each file flushes
            // itself at its commit, from here on too.
            context_.batched = false;
            for (BatchEntry &entry : batch_)
                if (entry.pending.file) entry.pending.file->defer_file_flush(false);
        }
        for (BatchEntry &entry : batch_)
            finish(entry.pending.index, entry.decided ? entry.result : commit_copy(context_, entry.pending));
        batch_.clear();
        batch_bytes_ = 0;
        context_.checked.clear();
        save_journal();
    }

    // The new names on the disk before the journal says they are done.
    void flush_directories() {
        if (context_.backup)
            for (const std::string &directory : context_.backup->take_touched()) context_.touched.insert(directory);
        for (const std::string &directory : context_.touched) platform::flush_directory(directory.c_str());
        context_.touched.clear();
    }

    // A journal that could not be saved leaves an older one: the next run
    // finds those targets equal instead.
    void save_journal() {
        flush_directories();
        write_journal(journal_path_, identity_, done_);
        since_journal_ = 0;
    }

    void not_done(size_t index) {
        const Action &action = plan_.actions[index];
        if (is_copy(action.kind)) platform::remove_stale_temporaries(under_root(plan_.slave_root, action.path).c_str());
        finish(index, outcome_of(Outcome::NotDone, report_->disk_full ? "not done: the disk is full"
                                                                      : "not done: the run was stopped"));
    }

    void finish(size_t index, const ActionResult &result) {
        const Action &action = plan_.actions[index];
        if (result.outcome == Outcome::Done || result.outcome == Outcome::AlreadyEqual) {
            done_[index] = true;
            ++report_->done;
            if (is_copy(action.kind)) report_->bytes_done += action.source.size;
            if (result.outcome == Outcome::AlreadyEqual && is_copy(action.kind))
                context_.progress->add_bytes(action.source.size);
        } else {
            ++report_->not_done;
        }
        context_.progress->file_done();
        if (options_.on_result) options_.on_result(index, result);
    }

    const Plan &plan_;
    const ApplyOptions &options_;
    ApplyReport *report_;
    RunContext context_;
    uint32_t identity_;
    std::string journal_path_;
    std::vector<bool> earlier_, done_;
    std::vector<BatchEntry> batch_;
    uint64_t batch_bytes_ = 0;
    size_t since_journal_ = 0;
};

std::string refusal_text(const std::vector<Refusal> &refusals) {
    std::string text;
    for (const Refusal &refusal : refusals) text += (text.empty() ? "" : "; ") + refusal.text;
    return text;
}

}  // namespace

int32_t apply_plan(const Plan &plan, const ApplyOptions &options, ApplyReport *report, std::string *start_cause) {
    *report = ApplyReport();
    start_cause->clear();
    const std::vector<Refusal> refusals = check_limits(plan);
    if (!refusals.empty() && !plan.options.force) {
        *start_cause = "refused: " + refusal_text(refusals);
        return kRefused;
    }
    const std::string lock_path = under_root(plan.slave_root, kLockFile);
    platform::HeldLock lock;
    const int32_t locked = lock.acquire(lock_path.c_str(), "tarvik apply, process " + std::to_string(platform::process_id()));
    if (locked == -32) {
        *start_cause = "another apply is working on this slave (its lock file: " + lock_path + ")";
        return kLocked;
    }
    if (locked != 0) {
        *start_cause = "the lock file " + lock_path + " could not be made: " + system_cause(locked);
        return kNoJournal;
    }
    const uint32_t identity = plan_identity(plan);
    std::vector<bool> earlier;
    read_journal(under_root(plan.slave_root, kJournalFile), identity, plan.actions.size(), &earlier);
    BackupFolder backup(plan.slave_root, static_cast<int64_t>(std::time(nullptr)));
    Progress progress(options.on_progress);
    Run run(plan, options, report, plan.options.backup ? &backup : nullptr, &progress, identity, std::move(earlier));
    const int32_t journal = run.start();
    if (journal != 0) {
        *start_cause = "the journal could not be written: " + system_cause(journal);
        return kNoJournal;
    }
    run.carry_out();
    report->backup_folder = backup.folder();
    return kApplied;
}

}  // namespace syncing
