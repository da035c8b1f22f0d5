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

namespace cli {

namespace {

constexpr compare::TableSizes kListSizes{kInitialRecords, kGrowth};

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
    compare::table_into_list(GetTableInfo(cursor, name), list);
    CloseTable(cursor, name);
}

}  // namespace

void Side::note(const std::string &subject, const std::string &cause) {
    notes_.push_back(error_text(subject, cause));
}

void Side::say(const Console &console) const {
    for (const std::string &line : notes_) std::fprintf(console.err, "%s\n", line.c_str());
}

// What was lost is always said; how the tree was taken (links, names
// apart only by case, times out of range) is left out by --quiet.
bool Side::note_left_out(const std::string &subject, const compare::ScanResult &result, bool quiet) {
    for (const compare::LeftOutLine &line : compare::left_out_lines(result))
        if (line.trouble || !quiet) note(subject, line.text);
    const walk::WalkCounts &walk = result.walk_counts;
    return result.left_out() == 0 && walk.directories_unreadable == 0 && walk.directories_too_deep == 0 &&
           result.crc_unread == 0;
}

SideOutcome Side::scan(const std::vector<std::string> &directories, Into into, const Options &options,
                       Progress &progress) {
    SideOutcome outcome;
    for (const std::string &directory : directories) {
        if (platform::DirListing(directory).is_open()) continue;
        note(directory, "cannot list the directory (no such directory, or no access)");
        return outcome;
    }
    compare::ScanSettings settings;
    settings.table = table_;
    settings.subdirectories = !options.one_level;
    settings.crc_wanted = options.crc;
    settings.relative_paths = options.relative;
    settings.keep_case = options.keep_case;
    settings.keep_found_case = true;
    settings.base_cursor = filter_cursor_;
    settings.sizes = kListSizes;
    settings.list = into == Into::List ? &list_ : nullptr;
    settings.on_visit = [&](uint32_t) { progress.file_visited(); };
    settings.on_crc_read = [&](uint64_t read) { progress.bytes_read(read); };
    if (options.verbose)
        settings.on_link = [&](const std::string &path, bool dangling) {
            note(path, dangling ? "link not followed: its target is gone" : "link not followed: a link to a directory");
        };
    compare::Scan scan(settings);
    const compare::ScanResult result = scan.run(full_paths(directories));
    outcome.usable = true;
    outcome.complete = note_left_out(subject_of(directories), result, options.quiet);
    outcome.table_full = result.not_added > 0;
    return outcome;
}

SideOutcome Side::load(const std::string &path, Into into, bool keep_case) {
    SideOutcome outcome;
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) {
        note(path, error_cause(file));
        return outcome;
    }
    platform::file_close(file);
    if (compare::has_list_signature(path)) return load_list_file(path, into, keep_case);
    std::lock_guard<std::mutex> hold(loading);
    const compare::LoadedList loaded = compare::load_list(compare::kListCursor, path, table_);
    if (!loaded.loaded) {
        note(path, loaded.fault.empty() ? "not a list file (a file table saved by the comparer)"
                                        : "a damaged list file: " + loaded.fault);
        return outcome;
    }
    if (!keep_case) compare::fold_table_case(compare::kListCursor, table_);
    if (into == Into::List) take_into_list(compare::kListCursor, table_, list_);
    outcome.usable = outcome.complete = true;
    return outcome;
}

// A list file of the comparer's own format: into the side's list, or for a
// search into its table, which takes at most 65,535 files.
SideOutcome Side::load_list_file(const std::string &path, Into into, bool keep_case) {
    SideOutcome outcome;
    compare::FileList loaded;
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
    return into == Into::List ? list_.size() : GetNbRecs(compare::kListCursor, table_);
}

SideOutcome Side::fill(const std::string &operand, Into into, const Options &options, Progress &progress) {
    const platform::PathStatus status = platform::path_status(operand.c_str());
    switch (status.kind) {
    case platform::PathKind::Directory: return scan({operand}, into, options, progress);
    case platform::PathKind::Regular: return load(operand, into, options.keep_case);
    case platform::PathKind::Other: note(operand, "neither a directory nor a list file"); break;
    case platform::PathKind::Failure: note(operand, unreadable_cause(operand)); break;
    }
    return SideOutcome();
}

}  // namespace cli
