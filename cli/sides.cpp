// Filling a side.
#include "cli/sides.h"

#include "cli/messages.h"
#include "cli/tables.h"
#include "compare/file_tables.h"
#include "compare/list_files.h"
#include "compare/scan.h"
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

}  // namespace

void Side::note(const std::string &subject, const std::string &cause) {
    notes_.push_back(error_text(subject, cause));
}

void Side::say(const Console &console) const {
    for (const std::string &line : notes_) std::fprintf(console.err, "%s\n", line.c_str());
}

bool Side::note_left_out(const std::string &subject, const compare::ScanResult &result) {
    const std::string report = compare::left_out_report(result);
    for (size_t start = 0; start < report.size();) {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos) end = report.size();
        note(subject, report.substr(start, end - start));
        start = end + 2;
    }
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
    settings.base_cursor = filter_cursor_;
    settings.sizes = kListSizes;
    settings.list = into == Into::List ? &list_ : nullptr;
    in_list_ = into == Into::List;
    settings.on_visit = [&](uint32_t) { progress.file_visited(); };
    settings.on_crc_read = [&](uint64_t read) { progress.bytes_read(read); };
    compare::Scan scan(settings);
    const compare::ScanResult result = scan.run(full_paths(directories));
    outcome.usable = true;
    outcome.complete = note_left_out(subject_of(directories), result);
    outcome.table_full = result.not_added > 0;
    return outcome;
}

SideOutcome Side::load(const std::string &path) {
    SideOutcome outcome;
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) {
        note(path, error_cause(file));
        return outcome;
    }
    platform::file_close(file);
    std::lock_guard<std::mutex> hold(loading);
    const compare::LoadedList loaded = compare::load_list(compare::kListCursor, path, table_);
    if (!loaded.loaded) {
        note(path, loaded.fault.empty() ? "not a list file (a file table saved by the comparer)"
                                        : "a damaged list file: " + loaded.fault);
        return outcome;
    }
    in_list_ = false;
    outcome.usable = outcome.complete = true;
    return outcome;
}

SideOutcome Side::fill(const std::string &operand, Into into, const Options &options, Progress &progress) {
    const platform::PathStatus status = platform::path_status(operand.c_str());
    switch (status.kind) {
    case platform::PathKind::Directory: return scan({operand}, into, options, progress);
    case platform::PathKind::Regular: return load(operand);
    case platform::PathKind::Other: note(operand, "neither a directory nor a list file"); break;
    case platform::PathKind::Failure: note(operand, unreadable_cause(operand)); break;
    }
    return SideOutcome();
}

compare::FileSpan Side::span() {
    if (in_list_) return list_.span();
    ensure_file_table(table_);
    TableInfo *table = GetTableInfo(compare::kListCursor, table_);
    table_records_ = compare::table_records(table);
    return compare::table_span(table, table_records_);
}

void ensure_file_table(const char *table) {
    if (GetTableInfo(compare::kListCursor, table)) return;
    compare::TableSizes sizes = kListSizes;
    compare::define_file_table(compare::kListCursor, table, sizes);
}

}  // namespace cli
