// Carrying a plan out: the limits, the lock and the journal, then each
// action in the plan's order.  Copies go in batches where the volume can be
// flushed at once: each batch's files are written into their temporaries,
// the volume flushed once (while the next batch is written), and then each
// is checked and put in place; a flush per file would make a copy of many
// small files many times slower.
#include "compare/work_pool.h"
#include "syncing/actions.h"

#include <ctime>
#include <future>
#include <system_error>
#include <map>

namespace syncing {
namespace {

// 256 files: measured faster than 128 and 512 (fewer volume flushes, yet
// few temporaries held open at once: two batches' worth, the one being
// flushed and the one being written, well within a process's open files).
constexpr size_t kBatchFiles = 256;
constexpr uint64_t kBatchBytes = 64u << 20;
constexpr size_t kActionsPerJournal = 128;  // other actions between two journal saves

constexpr char kDiskFullCause[] = "not done: the disk is full";
constexpr char kStoppedCause[] = "not done: the run was stopped";

bool is_copy(ActionKind kind) { return kind == ActionKind::Copy || kind == ActionKind::Update; }

// A copy of the batch: once written, waiting for its commit, or decided
// (changed, equal, failed, not done) and waiting only for its place in the
// order of results.
struct BatchEntry {
    size_t index = 0;
    PendingCopy pending;
    bool written = false;
    ActionResult result;
};

// Below this many files a batch is written by one thread: threads pay only
// where many small files wait on the system's calls.
constexpr size_t kFilesForThreads = 8;
constexpr unsigned kWriters = 4;

class Run {
public:
    Run(const Plan &plan, const ApplyOptions &options, ApplyReport *report, BackupFolder *backup,
        Progress *progress, uint32_t identity, std::vector<bool> journal)
        : plan_(plan), options_(options), report_(report), context_{plan, copy_window(plan.options.tolerance),
                                                                    backup, progress, false, {}, true},
          identity_(identity), journal_path_(under_root(plan.slave_root, kJournalFile)),
          earlier_(std::move(journal)), done_(earlier_) {
        context_.batched = platform::flush_volume(plan.slave_root.c_str());
        for (size_t i = 0; i < plan_.actions.size(); ++i) {
            const Action &action = plan_.actions[i];
            if (!is_copy(action.kind) || earlier_[i]) continue;
            const size_t cut = action.path.rfind('/');
            const std::string directory = cut == std::string::npos ? std::string() : action.path.substr(0, cut);
            targets_in_[directory].insert(action.path.substr(cut == std::string::npos ? 0 : cut + 1));
        }
    }

    int32_t start() { return write_journal(journal_path_, identity_, done_); }

    void carry_out() {
        for (size_t i = 0; i < plan_.actions.size(); ++i) {
            const Action &action = plan_.actions[i];
            if (action.kind == ActionKind::Skip) continue;
            if (!halted() && options_.stop && options_.stop->load()) {
                report_->stopped = true;
                drain();
            }
            if (halted()) {
                drain();  // the copies before this one answer first
                not_done(i);
            } else if (earlier_[i]) {
                if (is_copy(action.kind))
                    platform::remove_stale_temporaries(under_root(plan_.slave_root, action.path).c_str());
                finish(i, outcome_of(Outcome::AlreadyEqual, "done by an earlier run"));
            } else if (is_copy(action.kind)) {
                add_copy(i);
            } else {
                drain();
                finish(i, other_action(action));
                if (++since_journal_ >= kActionsPerJournal) save_journal();
            }
        }
        drain();
        if (halted()) {
            save_journal();
        } else {
            platform::file_delete(journal_path_.c_str());
            platform::remove_stale_temporaries(journal_path_.c_str());
        }
    }

private:
    bool halted() const { return report_->stopped || report_->disk_full || disk_full_.load(); }

    ActionResult other_action(const Action &action) {
        switch (action.kind) {
            case ActionKind::Mkdir: return make_planned_directory(context_, action);
            case ActionKind::Case: return rename_case(context_, action);
            default: return delete_planned(context_, action);
        }
    }

    void add_copy(size_t index) {
        batch_.emplace_back();
        batch_.back().index = index;
        batch_bytes_ += plan_.actions[index].source.size;
        if (!context_.batched || batch_.size() >= kBatchFiles || batch_bytes_ >= kBatchBytes) flush_batch();
    }

    // One file of the batch into its temporary; none once the user stopped
    // the run or the disk is full.
    void write_entry(BatchEntry &entry, Progress *progress, std::set<std::string> *checked) {
        const bool stopped = options_.stop && options_.stop->load();
        if (stopped || disk_full_.load()) {
            entry.result = outcome_of(Outcome::NotDone, stopped ? kStoppedCause : kDiskFullCause);
            return;
        }
        entry.written = write_copy(context_, entry.index, &entry.pending, &entry.result, progress, checked);
        if (!entry.written && entry.result.code == -platform::kDiskFullError) disk_full_.store(true);
    }

    // Many small files are written by a few threads at once; the commits
    // that follow go one by one, in the plan's order.
    // The temporaries earlier runs left in a directory go before its first
    // copy, for all its targets at once.
    void sweep_directories() {
        for (const BatchEntry &entry : batch_) {
            const std::string &path = plan_.actions[entry.index].path;
            const size_t cut = path.rfind('/');
            const auto targets = targets_in_.find(cut == std::string::npos ? std::string() : path.substr(0, cut));
            if (targets == targets_in_.end()) continue;
            const std::string directory = targets->first.empty() ? plan_.slave_root : under_root(plan_.slave_root, targets->first);
            platform::remove_stale_temporaries_in(directory.c_str(), targets->second);
            targets_in_.erase(targets);
        }
    }

    void write_batch() {
        sweep_directories();
        if (batch_.size() < kFilesForThreads) {
            std::set<std::string> checked;
            for (BatchEntry &entry : batch_) write_entry(entry, context_.progress, &checked);
            return;
        }
        // The slave's directories on the way are asked here, once each: the
        // writers then only read what was found.
        std::set<std::string> checked;
        for (const BatchEntry &entry : batch_)
            link_on_the_way(plan_.slave_root, plan_.actions[entry.index].path, false, &checked);
        if (!writers_) writers_ = std::make_unique<compare::WorkPool>(kWriters - 1);
        writers_->start(batch_.size(), [&](size_t k) { write_entry(batch_[k], nullptr, &checked); });
        writers_->finish();
        for (BatchEntry &entry : batch_)
            if (entry.written) context_.progress->add_bytes(entry.pending.source_status.size);
    }

    // Batch N's volume flush runs on a thread of its own while batch N+1 is
    // written; batch N is put in place once its flush is done, so every copy
    // still has its bytes on the disk before it takes its target's name.
    void flush_batch() {
        if (batch_.empty()) return;
        write_batch();
        commit_flushed();
        start_flush();
        if (!context_.batched) commit_flushed();  // nothing to wait for
    }

    // Every batch written and put in place.
    void drain() {
        flush_batch();
        commit_flushed();
    }

    void start_flush() {
        flushing_.swap(batch_);
        batch_.clear();
        batch_bytes_ = 0;
        if (!context_.batched) return;
        const std::string root = plan_.slave_root;
        auto flush = [root] { return platform::flush_volume(root.c_str()); };
        try {
            flushed_ = std::async(std::launch::async, flush);
        } catch (const std::system_error &) {
            flushed_ = std::async(std::launch::deferred, flush);  // no thread to be had: flushed when awaited
        }
    }

    void commit_flushed() {
        if (flushing_.empty()) return;
        if (context_.batched && !(flushed_.valid() && flushed_.get())) {
            // The bytes are not known to be on the disk: each file flushes
            // itself at its commit, from here on too.
            context_.batched = false;
            for (BatchEntry &entry : flushing_)
                if (entry.pending.file) entry.pending.file->defer_file_flush(false);
        }
        // A full disk stops the run at its file: the files after it in the
        // plan's order are not put in place even when a thread wrote them,
        // and one that a thread found the disk full for too is not done either.
        bool full = false;
        for (BatchEntry &entry : flushing_) {
            if (full && (entry.written || entry.result.code == -platform::kDiskFullError)) {
                entry.pending.file.reset();
                entry.written = false;
                entry.result = outcome_of(Outcome::NotDone, kDiskFullCause);
            }
            if (!entry.written && entry.result.outcome == Outcome::NotDone) {
                if (entry.result.cause == kStoppedCause) report_->stopped = true;
                else report_->disk_full = true;
                platform::remove_stale_temporaries(under_root(plan_.slave_root, plan_.actions[entry.index].path).c_str());
            }
            if (entry.result.code == -platform::kDiskFullError) full = report_->disk_full = true;
            finish(entry.index, entry.written ? commit_copy(context_, entry.pending) : entry.result);
        }
        flushing_.clear();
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
        finish(index, outcome_of(Outcome::NotDone, report_->disk_full ? kDiskFullCause : kStoppedCause));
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
    std::vector<BatchEntry> batch_;     // being gathered, then written
    std::vector<BatchEntry> flushing_;  // written, its flush under way
    std::future<bool> flushed_;
    uint64_t batch_bytes_ = 0;
    size_t since_journal_ = 0;
    std::atomic<bool> disk_full_{false};  // seen by a writer of the batch
    std::unique_ptr<compare::WorkPool> writers_;
    // The copies' names by directory (relative, "" for the root), for the
    // directories not yet swept.
    std::map<std::string, std::set<std::string>> targets_in_;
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
