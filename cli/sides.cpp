// Filling a side.
#include "cli/sides.h"

#include "cli/messages.h"
#include "cli/tables.h"
#include "core/file_tables.h"
#include "core/list_files.h"
#include "core/scan.h"
#include "platform/platform.h"

namespace cli {

namespace {

constexpr tarvik::TableSizes kListSizes{kInitialRecords, kGrowth};

std::string subject_of(const std::vector<std::string> &directories) {
    std::string subject;
    for (const std::string &d : directories) subject += (subject.empty() ? "" : ", ") + d;
    return subject;
}

bool can_list(const std::string &directory, const Console &console) {
    platform::DirListing listing(directory);
    if (listing.is_open()) return true;
    error_line(console, directory, "cannot list the directory (no such directory, or no access)");
    return false;
}

void say_left_out(const Console &console, const std::string &subject, const tarvik::ScanResult &result) {
    if (result.too_long > 0)
        error_line(console, subject,
                   std::to_string(result.too_long) + " files left out: name or directory too long for a list");
    if (result.not_added > 0)
        error_line(console, subject,
                   std::to_string(result.not_added) + " files left out: a list holds at most 65,535 files");
}

// Why a path whose status cannot be read cannot be used: opening it tells.
std::string unreadable_cause(const std::string &path) {
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return error_cause(file);
    platform::file_close(file);
    return "cannot be read";
}

SideOutcome load_list_file(const std::string &path, const char *table, const Console &console) {
    SideOutcome outcome;
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) {
        error_line(console, path, error_cause(file));
        return outcome;
    }
    platform::file_close(file);
    if (!tarvik::load_list(tarvik::kListCursor, path, table).loaded) {
        error_line(console, path, "not a list file (a file table saved by the comparer)");
        return outcome;
    }
    outcome.usable = outcome.complete = true;
    return outcome;
}

}  // namespace

SideOutcome scan_directories(const std::vector<std::string> &directories, const char *table,
                             const Options &options, const Console &console, Progress &progress) {
    SideOutcome outcome;
    for (const std::string &directory : directories)
        if (!can_list(directory, console)) return outcome;
    tarvik::ScanSettings settings;
    settings.table = table;
    settings.subdirectories = !options.one_level;
    settings.crc_wanted = options.crc;
    settings.relative_paths = options.relative;
    settings.sizes = kListSizes;
    settings.on_visit = [&](uint32_t visit) { progress.files_visited(visit); };
    const std::string subject = subject_of(directories);
    progress.begin("scanning " + subject);
    tarvik::Scan scan(settings);
    const tarvik::ScanResult result = scan.Run(directories);
    progress.clear();
    say_left_out(console, subject, result);
    outcome.usable = true;
    outcome.complete = result.left_out() == 0;
    outcome.table_full = result.not_added > 0;
    return outcome;
}

SideOutcome fill_side(const std::string &operand, const char *table, const Options &options,
                      const Console &console, Progress &progress) {
    const platform::PathStatus status = platform::path_status(operand.c_str());
    switch (status.kind) {
    case platform::PathKind::Directory: return scan_directories({operand}, table, options, console, progress);
    case platform::PathKind::Regular: return load_list_file(operand, table, console);
    case platform::PathKind::Other: error_line(console, operand, "neither a directory nor a list file"); break;
    case platform::PathKind::Failure: error_line(console, operand, unreadable_cause(operand)); break;
    }
    return SideOutcome();
}

void ensure_file_table(const char *table) {
    if (GetTableInfo(tarvik::kListCursor, table)) return;
    tarvik::TableSizes sizes = kListSizes;
    tarvik::DefineFileTable(tarvik::kListCursor, table, sizes);
}

}  // namespace cli
