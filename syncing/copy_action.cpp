// COPY and UPDATE: the master's file written beside the slave's, checked,
// and renamed over it, what it replaces moved into the backup folder.
#include "compare/crc.h"
#include "syncing/actions.h"
#include "syncing/apply_seams.h"

namespace syncing {
namespace {

constexpr uint32_t kBlock = 1u << 20;

// The source and target against the plan, right before the copy: true when
// the copy may go on.
bool may_start(const RunContext &run, const Action &action, const std::string &source, const std::string &target,
               platform::PathStatus *source_now, ActionResult *result, std::set<std::string> *checked) {
    if (platform::is_link(source.c_str())) {
        *result = outcome_of(Outcome::Changed, "the master's file is now a symbolic link");
        return false;
    }
    *source_now = platform::path_status(source.c_str());
    const std::string source_change = state_change(action.source, *source_now);
    if (!source_change.empty()) {
        *result = outcome_of(Outcome::Changed, "the master's file changed since the plan: " + source_change);
        return false;
    }
    const std::string link = link_on_the_way(run.plan.slave_root, action.path, true, checked);
    if (!link.empty()) {
        *result = outcome_of(Outcome::Changed, "now a symbolic link on the slave: " + link);
        return false;
    }
    const platform::PathStatus target_now = platform::path_status(target.c_str());
    const std::string target_change = state_change(action.target, target_now);
    if (target_change.empty()) return true;
    if (is_copy_of(target_now, action.source, run.window)) {
        *result = outcome_of(Outcome::AlreadyEqual, "");
        return false;
    }
    *result = outcome_of(Outcome::Changed, "the slave's file changed since the plan: " + target_change);
    return false;
}

// The CRC of the temporary's bytes as they are on the disk's side of the
// file, read back through its handle; false when they cannot be read.
bool written_crc(platform::ReplacingFile &file, std::vector<uint8_t> &buffer, uint32_t *crc) {
    if (platform::file_seek(file.file(), 0, platform::Seek::Begin) != 0) return false;
    *crc = 0;
    int32_t got;
    while ((got = platform::file_read(file.file(), buffer.data(), kBlock)) > 0)
        *crc = compare::crc_update(*crc, buffer.data(), static_cast<size_t>(got));
    return got == 0;
}

}  // namespace

bool write_copy(const RunContext &run, size_t index, PendingCopy *pending, ActionResult *result, Progress *progress,
                std::set<std::string> *checked) {
    const Action &action = run.plan.actions[index];
    pending->index = index;
    pending->source = under_root(run.plan.master_root, action.path);
    pending->target = under_root(run.plan.slave_root, action.path);
    if (!may_start(run, action, pending->source, pending->target, &pending->source_status, result, checked)) {
        platform::remove_stale_temporaries(pending->target.c_str());
        return false;
    }
    platform::QuietReader reader(pending->source.c_str());
    if (!reader.is_open()) {
        platform::remove_stale_temporaries(pending->target.c_str());
        *result = outcome_of(Outcome::Failed, "the master's file cannot be read");
        return false;
    }
    auto file = std::make_unique<platform::ReplacingFile>();
    file->skip_stale_sweep(run.swept);
    const int32_t opened = file->open(pending->target.c_str());
    if (opened != 0) {
        platform::remove_stale_temporaries(pending->target.c_str());  // a refused open may not have
        *result = outcome_of(Outcome::Failed, system_cause(opened), opened);
        return false;
    }
    const platform::PathStatus &before = pending->source_status;
    file->keep_times(before.accessed, before.modified);
    file->take_attributes_of(pending->source.c_str());
    file->defer_directory_flush(true);
    file->defer_file_flush(run.batched);

    static thread_local std::vector<uint8_t> buffer(kBlock);
    const bool verify = run.plan.options.verify_crc;
    const CopiedBlockObserver observer = copied_block_observer();
    uint32_t crc = 0;
    uint64_t copied = 0;
    int32_t got = 0;
    // At most one byte past the size: a source that another program keeps
    // appending to cannot hold the copy for ever, and that byte tells it grew.
    uint64_t left = before.size + 1;
    uint32_t asked = 0;
    while (left > 0 && (got = reader.read(buffer.data(), asked = left < kBlock ? static_cast<uint32_t>(left) : kBlock)) > 0) {
        left -= static_cast<uint64_t>(got);
        if (verify) crc = compare::crc_update(crc, buffer.data(), static_cast<size_t>(got));
        if (observer) observer(pending->source, buffer.data(), static_cast<uint32_t>(got));
        if (!file->write(buffer.data(), static_cast<uint32_t>(got))) {
            // commit() of a file whose write failed answers the cause and
            // drops the temporary: the target is not touched.
            const int32_t cause = file->commit();
            *result = outcome_of(Outcome::Failed, system_cause(cause), cause);
            return false;
        }
        copied += static_cast<uint64_t>(got);
        if (progress) progress->add_bytes(static_cast<uint64_t>(got));
        if (static_cast<uint32_t>(got) < asked) break;  // a short read is the end: file_read fills all it can
    }
    // A source written to during the copy is not put in place: what was
    // read may be half of the old bytes and half of the new.
    const platform::PathStatus after = platform::path_status(pending->source.c_str());
    if (got < 0 || after.kind != platform::PathKind::Regular || after.size != before.size ||
        after.modified != before.modified || copied != before.size) {
        file->discard();
        *result = got < 0 ? outcome_of(Outcome::Failed, "the master's file could not be read whole")
                          : outcome_of(Outcome::Changed, "the master's file changed during the copy");
        return false;
    }
    uint32_t written = 0;
    if (verify && (!written_crc(*file, buffer, &written) || written != crc)) {
        file->discard();
        *result = outcome_of(Outcome::Failed, "the copy's CRC differs from the master's");
        return false;
    }
    if (run.batched) file->start_writing_out();
    pending->file = std::move(file);
    return true;
}

namespace {

// UPDATE with a backup: the old file kept in the backup folder at the moment
// the new one takes its name.  Where the file system has no hard links the
// old one is moved there first (the name is empty for that moment), and the
// cause says so.
int32_t commit_keeping_backup(RunContext &run, PendingCopy &pending, std::string *note) {
    std::string backup;
    int32_t result = run.backup->place_for(run.plan.actions[pending.index].path, &backup);
    if (result != 0) return result;
    result = pending.file->commit_keeping_old(backup.c_str());
    if (result != -50) return result;
    result = platform::move_path(pending.target.c_str(), backup.c_str());
    if (result != 0) return result;
    result = pending.file->commit();
    if (result != 0) platform::move_path(backup.c_str(), pending.target.c_str());
    else *note = "the old file was moved into the backup just before the copy took its place (no hard links here)";
    return result;
}

std::string target_check(RunContext &run, const PendingCopy &pending) {
    const platform::PathStatus now = platform::path_status(pending.target.c_str());
    if (now.kind != platform::PathKind::Regular) return "the copy is not on the slave";
    if (now.size != pending.source_status.size)
        return "the copy's size is " + std::to_string(now.size) + ", not " + std::to_string(pending.source_status.size);
    if (!within_window(now.modified, pending.source_status.modified, run.window))
        return "the copy's time is " + std::to_string(now.modified) + ", not " +
               std::to_string(pending.source_status.modified);
    return "";
}

}  // namespace

ActionResult commit_copy(RunContext &run, PendingCopy &pending) {
    const Action &action = run.plan.actions[pending.index];
    std::string note;
    const bool keep_old = run.backup && action.kind == ActionKind::Update;
    const int32_t result = keep_old ? commit_keeping_backup(run, pending, &note) : pending.file->commit();
    pending.file.reset();
    if (result != 0) return outcome_of(Outcome::Failed, system_cause(result), result);
    run.touched.insert(parent_of(pending.target));
    const std::string bad = target_check(run, pending);
    if (!bad.empty()) return outcome_of(Outcome::Failed, bad);
    return outcome_of(Outcome::Done, note);
}

}  // namespace syncing
