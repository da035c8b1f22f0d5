// Acting on a compare: a plan of what a copy from the master to the slave
// would do, written out for review, checked as a whole against limits
// before its first change, and carried out one action at a time so that no
// file is ever lost:
//
//   plan   the compare's findings as actions (MKDIR, CASE, COPY, UPDATE,
//          DELETE) and the differences it will not act on (SKIP, with why),
//          each with the state of its source and target it was planned
//          against;
//   limits refusals of the whole plan (an empty or missing side, an
//          unread master, too many deletions, a system root, overlapping
//          roots, too little room), which --force lifts;
//   file   the plan in a checksummed file of its own, to apply later;
//   apply  each action checked against its planned state right before it
//          runs, written beside its target and renamed over it, what it
//          replaces or deletes moved into the slave's backup folder, a lock
//          and a journal in the slave's root so that a killed run resumes.
//
// Portable: the command line and the dialogs use it; nothing here knows a
// window.  No exceptions leave these calls (out of memory is an answer).
#ifndef SYNCING_SYNCING_H
#define SYNCING_SYNCING_H

#include "compare/file_list.h"
#include "compare/not_read.h"
#include "compare/time_tolerance.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace syncing {

// ---- Names in the slave's root ---------------------------------------------------
// Kept out of both sides' scans (at the top of each scanned tree only).
constexpr char kBackupFolder[] = ".tarvik-backup";
constexpr char kLockFile[] = ".tarvik-lock";
constexpr char kJournalFile[] = ".tarvik-journal";
// Whether a name at a tree's top is one of those three.
bool is_own_name(const std::string &name);

// A plan's relative path ('/' between its parts) under a root, in the
// system's form; an empty root gives the relative path itself in that form
// (as a plan's path is shown).
std::string under_root(const std::string &root, const std::string &relative);

// ---- The plan --------------------------------------------------------------------
// In the order apply carries them out: directories (parents first), case
// renames, copies and updates, deletions.  SKIP is no action: it names a
// difference the plan leaves as it is, and why.
enum class ActionKind : uint8_t { Mkdir = 1, Case = 2, Copy = 3, Update = 4, Delete = 5, Skip = 6 };
// "MKDIR", "CASE", "COPY", "UPDATE", "DELETE", "SKIP".
const char *action_word(ActionKind kind);

// A file as the plan saw it.  For a directory (MKDIR) only `exists`.
struct FileState {
    bool exists = false;
    uint64_t size = 0;
    int64_t mtime = 0;       // seconds since 1970 UTC
    bool crc_known = false;  // read by the compare (--crc)
    uint32_t crc = 0;
};

struct Action {
    ActionKind kind = ActionKind::Skip;
    // Relative to both roots, parts joined by '/' whatever the system (a
    // POSIX name may hold a backslash): the master's name for COPY and
    // UPDATE, the slave's for DELETE; CASE: the new name (the master's).
    std::string path;
    std::string from;      // CASE: the slave's name now, relative
    FileState source;      // the master's file (COPY, UPDATE, CASE's pair)
    FileState target;      // the slave's file it replaces or deletes
    bool replaces_newer = false;  // UPDATE over a newer slave file (--overwrite-newer)
    std::string reason;    // SKIP: why, one line ("a symbolic link", ...)
};

enum class Mode : uint8_t { Update = 0, Mirror = 1 };

// At most this many deletions: a count, or a percentage of the slave's files.
struct DeleteLimit {
    uint64_t value = 50;
    bool percent = true;
};

struct PlanOptions {
    Mode mode = Mode::Update;
    bool overwrite_newer = false;
    bool backup = true;        // false: --no-backup, deleted and replaced files removed for good
    bool crc = false;          // contents compared by CRC
    bool verify_crc = false;   // --verify=crc: each copy read back and its CRC compared
    bool ignore_case = false;  // names paired without case by the user's choice
    compare::TimeTolerance tolerance;
    DeleteLimit max_delete;
    bool force = false;        // the limits do not refuse; the summary says which they would have
};

// What the scans found beside the files, for the limits.
struct SideFacts {
    bool exists = false;      // the root is a directory that could be listed
    uint64_t files = 0;       // files the scan took
    uint64_t not_read = 0;    // directories and files it could not read (left out, unreadable)
};

struct Plan {
    std::string master_root, slave_root;  // full paths, the system's form
    PlanOptions options;
    SideFacts master, slave;
    std::vector<Action> actions;
};

// The two scanned sides of a compare into a plan: `master` and `slave` as
// the command line's compare fills them (sorted, names in their own case, or
// upper case with the forms as found kept), `not_read` what their scans
// could not read.  The plan never acts where a side was not read: such a
// place is a SKIP.  Links are never followed nor written through: a master
// file that is a link, a slave file or directory on the way that is one, is
// a SKIP.  Looks at the slave's disk (never changes it) to tell a
// case-only difference on a file system that ignores case.
struct PlanInput {
    std::string master_root, slave_root;
    compare::FileList *master = nullptr, *slave = nullptr;
    const compare::NotRead *master_not_read = nullptr, *slave_not_read = nullptr;
    SideFacts master_facts, slave_facts;
    PlanOptions options;
};
// 0, or kNoMemory.
constexpr int32_t kNoMemory = -8;
int32_t make_plan(const PlanInput &input, Plan *plan);

// A plan of the findings a user chose out of a compare's list, where the
// sides keep names in upper case (the dialogs' tables): each chosen file is
// a record of its side, its directory relative to that side's root ("\\",
// "\\A\\B\\").  Each one is looked up on disk, matching without case, so
// that a copy creates the master's name as it stands there, never the
// record's upper-cased one; one that is not there any more keeps its
// record's form, and applying then refuses it as changed.  The chosen files
// alone are compared again and planned as make_plan plans a whole pair
// (Mirror mode makes the slave's chosen files that the master lacks
// DELETEs); the facts are those of the whole sides, for the limits.
struct ChosenInput {
    std::string master_root, slave_root;
    std::vector<compare::FileRecord> master, slave;
    SideFacts master_facts, slave_facts;
    PlanOptions options;
};
// 0, or kNoMemory.
int32_t make_chosen_plan(const ChosenInput &input, Plan *plan);

// Counts and bytes per kind, and the room the plan needs on the slave.
struct KindTotal {
    uint64_t count = 0, bytes = 0;
};
struct PlanTotals {
    KindTotal kinds[7];        // by ActionKind (0 unused)
    uint64_t bytes_to_write = 0;  // COPY and UPDATE
    uint64_t bytes_needed = 0;    // the room the slave needs, at the worst moment
};
PlanTotals plan_totals(const Plan &plan);
KindTotal total_of(const PlanTotals &totals, ActionKind kind);

// ---- Limits ----------------------------------------------------------------------
enum class Limit : uint8_t {
    MasterMissing,   // the master root is missing or cannot be listed
    SlaveMissing,
    MasterEmpty,     // no file while the slave has some
    SlaveEmpty,      // no file while the master has some (an unmounted disk's mount point)
    MasterNotRead,   // a directory or file of the master could not be read
    TooManyDeletes,  // beyond --max-delete
    SystemRoot,      // a root is "/", a drive's root or the home directory
    Overlap,         // one root holds the other
    NoRoom,          // the slave's file system has less free room than the plan needs
};
struct Refusal {
    Limit limit;
    std::string text;  // one line: what and why
    std::string lift;  // how to go on all the same ("--force goes on all the same")
};
// Every limit the plan breaks, looked at now (the roots are looked at on
// disk again); empty when none.  With options.force the plan goes on, and
// these are what the summary names as lifted.
std::vector<Refusal> check_limits(const Plan &plan);

// ---- The plan file ---------------------------------------------------------------
// A file of our own, little-endian, checksummed as the list file is:
// signature "TARVIKP" 0x1A, version, roots, direction, options, facts, and
// every action with its two states; a CRC-32 of all bytes before it at the
// end.  Written beside its target and put in place once whole.
constexpr char kPlanSignature[8] = {'T', 'A', 'R', 'V', 'I', 'K', 'P', 0x1A};
constexpr uint16_t kPlanVersion = 1;
// 0, or the negated system code of the failure (the old file stays).
int32_t write_plan_file(const Plan &plan, const std::string &path);
enum class PlanRead { Loaded, Unreadable, NotAPlan, Damaged, NoMemory };
struct PlanReadResult {
    PlanRead status = PlanRead::Unreadable;
    std::string reason;  // Damaged: what is wrong; Unreadable: the system's cause
};
// Anything but a whole, undamaged plan of plausible actions (paths that stay
// inside their roots, no "." or ".." parts, no empty part) leaves `plan`
// empty and says why.
PlanReadResult read_plan_file(const std::string &path, Plan *plan);
// The identity of a plan (a CRC of its encoded form): a journal belongs to
// the plan it was written for.
uint32_t plan_identity(const Plan &plan);

// ---- Applying --------------------------------------------------------------------
enum class Outcome : uint8_t {
    Done,          // carried out and verified
    AlreadyEqual,  // the target already was what the action makes (a resumed run)
    Changed,       // source or target changed since the plan: left alone
    Failed,        // the system refused (cause), or the check after a copy failed
    NotDone,       // not tried: the run stopped before it (a full disk, an interruption)
};
const char *outcome_word(Outcome outcome);  // "DONE", "EQUAL", "CHANGED", "FAILED", "NOT DONE"

struct ActionResult {
    Outcome outcome = Outcome::NotDone;
    int32_t code = 0;      // Failed: the negated system code, when the system gave one
    std::string cause;     // Changed, Failed, NotDone: one line
};

struct ApplyOptions {
    const std::atomic<bool> *stop = nullptr;  // set: the run ends after the current file
    // After every file and every 1 MiB of a copy: done so far.
    std::function<void(uint64_t files, uint64_t bytes)> on_progress;
    // Each action as it ends, with its index in plan.actions (SKIPs too are
    // never passed: they are no action).
    std::function<void(size_t index, const ActionResult &result)> on_result;
};

struct ApplyReport {
    uint64_t done = 0, bytes_done = 0;  // Done and AlreadyEqual
    uint64_t not_done = 0;              // every other outcome
    bool stopped = false;               // by the user
    bool disk_full = false;             // the run stopped at a full disk
    std::string backup_folder;          // where this run moved what it replaced or deleted ("" none)
};

// Why a run could not start at all: nothing was changed.
enum ApplyStart : int32_t {
    kApplied = 0,
    kRefused = 1,      // a limit refused the plan (check_limits), without force
    kLocked = 2,       // another apply holds the slave's lock file
    kNoJournal = 3,    // the journal could not be written (cause in `start_cause`)
};
// Carries out the plan.  Answers kApplied when the run went through its
// actions (each one's outcome in the report), else why it did not start;
// `start_cause` says it in one line.
int32_t apply_plan(const Plan &plan, const ApplyOptions &options, ApplyReport *report, std::string *start_cause);

}  // namespace syncing

#endif
