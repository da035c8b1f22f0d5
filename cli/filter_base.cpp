// Opening the --filters file, and saying why a file cannot be one.
#include "cli/filter_base.h"

#include "cli/messages.h"
#include "compare/filter_tables.h"
#include "platform/platform.h"
#include "qrt32.h"

namespace cli {

namespace {

const char *const kFilterTables[] = {compare::kExcludedDirectoriesTable, compare::kExcludedFilesTable,
                                     compare::kIncludedFilesTable};

// Why path cannot be opened as a base file at all, or "".
std::string file_trouble(const std::string &path) {
    const platform::PathStatus status = platform::path_status(path.c_str());
    switch (status.kind) {
    case platform::PathKind::Failure: return unreadable_cause(path);
    case platform::PathKind::Directory: return "a directory, not a filter base file";
    case platform::PathKind::Other: return "not a regular file";
    case platform::PathKind::Regular: break;
    }
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return error_cause(file);
    platform::file_close(file);
    // The engine would refuse it in a message box, which stops a console
    // program: such a file is refused first.
    if (status.size >= compare::kFilterBaseSizeLimit) return "too large for a filter base file (1 MiB or more)";
    if (!IsMFPFile(path.c_str())) return "not a filter base file (a base file the filter dialog saves)";
    return "";
}

bool holds_filter_table(int32_t cursor) {
    for (const char *table : kFilterTables)
        if (GetTableInfo(cursor, table)) return true;
    return false;
}

}  // namespace

FilterBase::~FilterBase() {
    if (cursor_ != 0) CloseCursor(cursor_);
}

std::string FilterBase::open(const std::string &path) {
    const std::string trouble = file_trouble(path);
    if (!trouble.empty()) return trouble;
    int32_t cursor = 0;
    if (compare::open_filter_file(path.c_str(), &cursor) != TB_OK) return "a damaged base file";
    // A base of other tables would let every file pass, unlike what was meant.
    if (!holds_filter_table(cursor)) {
        CloseCursor(cursor);
        return std::string("a base file without filter tables (") + compare::kExcludedDirectoriesTable + ", " +
               compare::kExcludedFilesTable + ", " + compare::kIncludedFilesTable + ")";
    }
    if (cursor_ != 0) CloseCursor(cursor_);
    cursor_ = cursor;
    return "";
}

bool open_filters(const Options &options, const Console &console, FilterBase &filters) {
    if (options.filters.empty()) return true;
    const std::string trouble = filters.open(options.filters);
    if (trouble.empty()) return true;
    error_line(console, options.filters, trouble);
    return false;
}

}  // namespace cli
