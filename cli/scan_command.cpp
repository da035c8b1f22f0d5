// tarvik scan [--crc] [--full-path] [--one-level] [--filters BASE.MBF] [--format=table|list] DIR... --save LIST
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "compare/file_tables.h"
#include "compare/list_check.h"
#include "compare/list_file.h"
#include "compare/list_files.h"
#include "compare/name_text.h"
#include "compare/record_text.h"
#include "platform/platform.h"

namespace cli {

namespace {

// The list's format: as asked, else a table file when the files fit one.
bool as_table(const Options &options, uint32_t files) {
    if (!options.list_format.empty()) return options.list_format == "table";
    return files <= compare::kTableRecordLimit;
}

// ": PATH" for the file a table cannot hold, as found on disk (the list
// knows it; the table holds it in upper case), as the results show it.
std::string refused_file(const compare::FileList &list, TableInfo *table, const compare::ListFault &fault) {
    const compare::FileRecord *record =
        fault.record <= 0xFFFF ? compare::file_record_at(table, static_cast<uint16_t>(fault.record)) : nullptr;
    if (!record) return "";
    const std::string_view name = compare::field_view(record->szFileName, sizeof record->szFileName);
    const std::string_view in = compare::field_view(record->szPath, sizeof record->szPath);
    std::string directory(in), file(name);
    for (uint32_t p = 1; p <= list.size(); ++p)
        if (list.name(p) == name && list.directory(p) == in) {
            directory = list.found_directory(p);
            file = list.found_name(p);
            break;
        }
    if (!directory.empty() && directory[0] == '\\') directory.erase(0, 1);
    for (char &c : directory)
        if (c == '\\') c = platform::path_separator();
    return ": " + compare::shown_name(directory + file);
}

bool save_as_table(const compare::FileList &list, const Options &options, const Console &console) {
    if (list.size() > compare::kTableRecordLimit) {
        error_line(console, options.save,
                   "not written: the directories hold more files than a table file can (65,535); "
                   "--format=list saves them all");
        return false;
    }
    const compare::TableSizes sizes{kInitialRecords, kGrowth};
    if (!compare::list_into_table(compare::kListCursor, compare::kMasterTable, list, sizes)) {
        error_line(console, options.save, "not written: out of memory");
        return false;
    }
    // A load refuses what the checks of a loaded list refuse (a name with a
    // line break, say, which Linux allows): such a file is not written.
    TableInfo *saved_table = GetTableInfo(compare::kListCursor, compare::kMasterTable);
    const compare::ListFault fault = compare::first_implausible_record(saved_table);
    if (fault.record != 0) {
        const std::string named = refused_file(list, saved_table, fault);
        CloseTable(compare::kListCursor, compare::kMasterTable);
        error_line(console, options.save,
                   "not written: a table file could not be loaded again (" + compare::fault_text(fault) + named + ")");
        return false;
    }
    const int32_t saved = compare::save_list(compare::kListCursor, compare::kMasterTable, options.save);
    CloseTable(compare::kListCursor, compare::kMasterTable);
    if (saved != TB_OK) error_line(console, options.save, write_failure(saved));
    return saved == TB_OK;
}

bool save_as_list_file(const compare::FileList &list, const Options &options, const Console &console) {
    std::string fault;
    const int32_t written = compare::write_list_file(list, options.save, &fault);
    if (written == 0) return true;
    if (written == compare::kListTooManyVolumes)
        error_line(console, options.save, "not written: the files lie on more volumes than a list holds");
    else if (written == compare::kListNotLoadable)
        error_line(console, options.save, "not written: the list could not be loaded again (" + fault + ")");
    else
        error_line(console, options.save, write_failure(written));
    return false;
}

}  // namespace

int scan_command(const Options &options, const Console &console) {
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(compare::kMasterTable, filters.cursor());
    const SideOutcome scanned = side.scan(options.operands, Into::List, options, progress);
    progress.clear();
    side.say(console);
    if (!scanned.usable) return kTrouble;
    // A list that lost files (out of memory) would pass for the whole tree
    // later: it is not written.
    if (scanned.table_full) {
        error_line(console, options.save, "not written: files were left out (out of memory)");
        return kTrouble;
    }
    const compare::FileList &list = side.list();
    const bool saved = as_table(options, list.size()) ? save_as_table(list, options, console)
                                                      : save_as_list_file(list, options, console);
    if (!saved) return kTrouble;
    if (list.size() == 0) {
        for (const std::string &operand : options.operands) no_files_line(console, operand, "the list saved is empty");
    }
    return scanned.complete ? kNoDifference : kTrouble;
}

}  // namespace cli
