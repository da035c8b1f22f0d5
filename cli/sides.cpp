// Filling a side.
#include "cli/sides.h"

#include "cli/messages.h"
#include "cli/tables.h"
#include "compare/file_tables.h"
#include "compare/list_case.h"
#include "compare/list_file.h"
#include "compare/list_files.h"
#include "compare/scan.h"
#include "compare/side_files.h"
#include "platform/platform.h"

#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace cli {

namespace {

// Fills one side of a command with file records, from a scan of directories or from a saved list,
// and gathers the lines to print about it. fill checks the operand first, then hands a directory
// to scan and a regular file to load, which passes on to load_list_file when the file carries the
// list signature. Failures come back as an unusable SideOutcome plus a line in notes_, printed
// only when say is called. Table files pass through one shared cursor guarded by a mutex.
// fill_pair runs two fills side by side and joins them before it returns.
constexpr compare::TableSizes kListSizes{kInitialRecords, kGrowth};

// Names all the directories of a scan in one subject for its count lines, so {"src", "lib"} gives
// "src, lib". The names are as given, not the full paths the scan uses.
std::string subject_of(const std::vector<std::string> &directories) {
    std::string subject;
    for (const std::string &d : directories) subject += (subject.empty() ? "" : ", ") + d;
    return subject;
}

// Loading a list defines and renames tables under the list cursor: one side
// at a time.
std::mutex loading;

// A directory is stored by its full path, as the dialogs' directory chooser
// gives it, so that a tree named relatively or with "." and ".." in it
// pairs with itself and its saved lists; as given when it has none.
std::vector<std::string> full_paths(const std::vector<std::string> &directories) {
    // One entry comes out for each that went in, in the same order; an empty result from
    // platform::full_path means the path could not be had.
    std::vector<std::string> full;
    for (const std::string &directory : directories) {
        const std::string path = platform::full_path(directory);
        full.push_back(path.empty() ? directory : path);
    }
    return full;
}

// A loaded table moves into the compact list in its own order, and is
// closed: the list is what the compare reads.
void take_into_list(int32_t cursor, const char *name, compare::FileList &list) {
    // The table has to be read before CloseTable. Callers hold the loading mutex throughout, as
    // another side may use the same cursor.
    compare::table_into_list(GetTableInfo(cursor, name), list);
    CloseTable(cursor, name);
}

// What an entry that is neither file nor directory is, as diff names it.
const char *other_kind(const std::string &path) {
    // The mask keeps the file type bits of a POSIX mode and drops the permissions: 0010644 masks
    // to 0010000, a FIFO. The entry is looked up again here by its path.
    switch (platform::path_status(path.c_str()).mode & 0170000u) {
    case 0010000u: return "a FIFO";
    case 0140000u: return "a socket";
    case 0020000u: return "a character device";
    case 0060000u: return "a block device";
    default: return "neither file nor directory";
    }
}

// Why the walk counted an entry, for the line that names it.
std::string left_out_cause(const std::string &path, uint32_t walk::WalkCounts::*why) {
    using Counts = walk::WalkCounts;
    // The walk tells its reason as a pointer to the counter it raised, so comparing member
    // pointers picks the text. The causes that need no look at the path's length come first.
    if (why == &Counts::not_regular) return std::string("not a regular file: ") + other_kind(path);
    if (why == &Counts::directories_looping) return "directory not read: a loop (it is one of the directories above it)";
    if (why == &Counts::directories_too_deep)
        return "directory not read: deeper than " + std::to_string(walk::kTopDepth) + " levels";
    if (why == &Counts::names_unusable) return "not read: the name cannot be used";
    // A path too long for the system would also fail when its cause is looked up, so the length is
    // tested before unreadable_cause is asked.
    const bool fits = platform::path_fits(path);
    if (why == &Counts::directories_unreadable)
        return std::string("directory not read: ") + (fits ? unreadable_cause(path) : "the path is too long");
    if (why == &Counts::paths_too_long || !fits) return "not read: the path is too long";
    return "not read: " + unreadable_cause(path);
}

// Only these three counters mean a directory whose contents are missing. An unusable name or a
// path too long is not among them, so name_left_out gives it a line only with --verbose.
bool is_directory_count(uint32_t walk::WalkCounts::*why) {
    using Counts = walk::WalkCounts;
    return why == &Counts::directories_unreadable || why == &Counts::directories_looping ||
           why == &Counts::directories_too_deep;
}

}  // namespace

// The text is built at once and kept in order. During a fill_pair each side is noted by the one
// thread that fills it, so notes_ needs no lock.
void Side::note(const std::string &subject, const std::string &cause) {
    notes_.push_back(error_text(subject, cause));
}

// The notes are not cleared, so a second call would print them again. Call it after the fill has
// ended.
void Side::say(const Console &console) const {
    for (const std::string &line : notes_) std::fprintf(console.err, "%s\n", line.c_str());
}

// What was lost is always said; how the tree was taken (links, names
// apart only by case, times out of range) is left out by --quiet.
bool Side::note_left_out(const std::string &subject, const compare::ScanResult &result, bool quiet) {
    // A line marked as trouble passes even with --quiet; the others are dropped then.
    for (const compare::LeftOutLine &line : compare::left_out_lines(result))
        if (line.trouble || !quiet) note(subject, line.text);
    const walk::WalkCounts &walk = result.walk_counts;
    // These are the same four counts that scan adds up in not_read, so a scan is complete just
    // when that sum is zero. Looping directories and links not followed do not make it incomplete.
    return result.left_out() == 0 && walk.directories_unreadable == 0 && walk.directories_too_deep == 0 &&
           result.crc_unread == 0;
}

// A directory not read is always named, as the count alone would leave the
// user to search for it; a file with --verbose (its count is always said).
void Side::name_left_out(const std::string &path, uint32_t walk::WalkCounts::*why, bool verbose) {
    if (verbose || is_directory_count(why)) note(path, left_out_cause(path, why));
}

// Every directory is tested before any is scanned, and the first that cannot be listed ends the
// call with an unusable outcome, so nothing is scanned in part. The callbacks capture this side,
// the options and the progress by reference, which holds because the scan runs to its end inside
// this call.
SideOutcome Side::scan(const std::vector<std::string> &directories, Into into, const Options &options,
                       Progress &progress) {
    SideOutcome outcome;
    for (const std::string &directory : directories)
        if (!listable(directory)) return outcome;
    compare::ScanSettings settings;
    settings.table = table_;
    settings.subdirectories = !options.one_level;
    settings.crc_wanted = options.crc;
    settings.relative_paths = options.relative;
    settings.keep_case = options.keep_case;
    settings.keep_found_case = true;
    settings.base_cursor = filter_cursor_;
    settings.directory_filters_below_top = true;
    // 2 when fill_pair fills both sides, else 1.
    settings.scans_at_once = scans_at_once_;
    settings.own_names = options.own_names;
    settings.sizes = kListSizes;
    // Without a list the scan fills the table named above.
    settings.list = into == Into::List ? &list_ : nullptr;
    settings.on_visit = [&](uint32_t) { progress.file_visited(); };
    settings.on_crc_read = [&](uint64_t read) { progress.bytes_read(read); };
    if (options.verbose)
        settings.on_link = [&](const std::string &path, walk::LinkKind kind) {
            note(path, kind == walk::LinkKind::Dangling  ? "link not followed: its target is gone"
                       : kind == walk::LinkKind::Looping ? "link not followed: a loop of links"
                                                         : "link not followed: a link to a directory");
        };
    // Set even without --verbose, because name_left_out must still see directories that were not
    // read.
    settings.on_left_out = [&](const std::string &path, uint32_t walk::WalkCounts::*why) {
        name_left_out(path, why, options.verbose);
    };
    if (options.verbose)
        settings.on_crc_unread = [&](const std::string &path) {
            note(path, "not read for its CRC: " + unreadable_cause(path));
        };
    compare::Scan scan(settings);
    // The scan gets full paths, while the notes below name the directories as the user typed them.
    const compare::ScanResult result = scan.run(full_paths(directories));
    not_read_ = scan.not_read();
    outcome.usable = true;
    outcome.complete = note_left_out(subject_of(directories), result, options.quiet);
    // Set for a list too, where scan_command takes it as files lost for lack of memory and refuses
    // to save.
    outcome.table_full = result.not_added > 0;
    outcome.not_read = result.left_out() + result.walk_counts.directories_unreadable +
                       result.walk_counts.directories_too_deep + result.crc_unread;
    return outcome;
}

SideOutcome Side::load(const std::string &path, Into into, bool keep_case) {
    SideOutcome outcome;
    // This must come before the lock: load_list_file takes the same mutex for a table, and a
    // std::mutex locked twice by one thread would deadlock.
    if (compare::has_list_signature(path)) return load_list_file(path, into, keep_case);
    std::lock_guard<std::mutex> hold(loading);
    const compare::LoadedList loaded = compare::load_list(compare::kListCursor, path, table_);
    if (!loaded.loaded) {
        note(path, loaded.fault.empty() ? "not a list file (a file table saved by the comparer)"
                                        : "a damaged list file: " + loaded.fault);
        return outcome;
    }
    if (!keep_case) compare::fold_table_case(compare::kListCursor, table_);
    // Into::Table leaves the table open under the list cursor, where file_count reads it.
    if (into == Into::List) take_into_list(compare::kListCursor, table_, list_);
    outcome.usable = outcome.complete = true;
    return outcome;
}

// A list file of the comparer's own format: into the side's list, or for a
// search into its table, which takes at most 65,535 files.
SideOutcome Side::load_list_file(const std::string &path, Into into, bool keep_case) {
    SideOutcome outcome;
    compare::FileList loaded;
    // Read into a local list without the lock, so two sides can read their files at the same time,
    // and list_ stays as it was when the read fails.
    const compare::ListReadResult read = compare::read_list_file(path, loaded);
    switch (read.status) {
    case compare::ListRead::Loaded: break;
    case compare::ListRead::Damaged: note(path, "a damaged list file, not loaded: " + read.reason); return outcome;
    case compare::ListRead::NoMemory: note(path, "out of memory"); return outcome;
    case compare::ListRead::NotAList: note(path, "not a list file"); return outcome;
    case compare::ListRead::Unreadable: note(path, "could not be read"); return outcome;
    }
    if (!keep_case) compare::fold_list_case(loaded);
    if (into == Into::List) {
        list_ = std::move(loaded);
    } else {
        // Only the table is shared between sides, so the lock is taken here and not for the list.
        std::lock_guard<std::mutex> hold(loading);
        if (!compare::list_into_table(compare::kListCursor, table_, loaded, kListSizes)) {
            note(path, "holds " + std::to_string(loaded.size()) +
                           " files: more than this command takes from a list (65,535)");
            return outcome;
        }
    }
    outcome.usable = outcome.complete = true;
    return outcome;
}

uint32_t Side::file_count(Into into) const {
    // Pass the same Into as in the fill: after Into::List a loaded table is already closed.
    return into == Into::List ? list_.size() : GetNbRecs(compare::kListCursor, table_);
}

bool Side::listable(const std::string &directory) {
    if (platform::DirListing(directory).is_open()) return true;
    note(directory, "cannot list the directory (no such directory, or no access)");
    return false;
}

bool Side::usable_operand(const std::string &operand) {
    // Each way to false leaves a note, so callers need not say why.
    switch (platform::path_status(operand.c_str()).kind) {
    case platform::PathKind::Directory: return listable(operand);
    case platform::PathKind::Regular: {
        // Opened only to prove it can be read and closed at once; a negative result is the error
        // code, not a handle.
        const int32_t file = platform::file_open(operand.c_str(), platform::OpenMode::Read);
        if (file < 0) {
            note(operand, error_cause(file));
            return false;
        }
        platform::file_close(file);
        return true;
    }
    case platform::PathKind::Other: note(operand, "neither a directory nor a list file"); break;
    case platform::PathKind::Failure: note(operand, unreadable_cause(operand)); break;
    }
    return false;
}

bool is_list_operand(const std::string &operand) {
    // False also for a path that does not exist, so a caller must check the operand separately, as
    // fill does first.
    return platform::path_status(operand.c_str()).kind == platform::PathKind::Regular;
}

SideOutcome Side::fill(const std::string &operand, Into into, const Options &options, Progress &progress) {
    // After this check the operand is a listable directory or a readable file, so whatever is not
    // a list can go to scan.
    if (!usable_operand(operand)) return SideOutcome();
    if (is_list_operand(operand)) return load(operand, into, options.keep_case);
    return scan({operand}, into, options, progress);
}

}  // namespace cli

namespace cli {

// Both outcomes must outlive the call, and each is written by one thread only. They may be read
// once this returns, since the master's thread is joined by then.
void fill_pair(Side &master, const std::string &master_operand, SideOutcome *m, bool fill_master, Side &slave,
               const std::string &slave_operand, SideOutcome *s, bool fill_slave, const Options &options,
               Progress &progress) {
    auto fill = [&](Side &side, const std::string &operand, SideOutcome *outcome) {
        // An exception leaving a thread's function ends the program, so bad_alloc is caught inside
        // it and becomes a note and an unusable outcome.
        try {
            *outcome = side.fill(operand, Into::List, options, progress);
        } catch (const std::bad_alloc &) {
            side.note(operand, "out of memory");
            *outcome = SideOutcome();
        }
    };
    // Done before the thread starts, since scan reads this setting on it. With one side left out,
    // the other keeps its setting of 1.
    if (fill_master && fill_slave) {
        master.filled_beside_another();
        slave.filled_beside_another();
    }
    std::thread master_thread;
    if (fill_master) {
        try {
            // std::thread copies its arguments, so std::ref makes it fill the caller's Side and
            // not a copy.
            master_thread = std::thread(fill, std::ref(master), std::cref(master_operand), m);
        } catch (const std::system_error &) {
            fill(master, master_operand, m);
        }
    }
    if (fill_slave) fill(slave, slave_operand, s);
    // Not joinable when the master was left out or was filled on this thread.
    if (master_thread.joinable()) master_thread.join();
}

}  // namespace cli
