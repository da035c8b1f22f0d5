// tarvik scan [--crc] [--relative] [--one-level] [--filters BASE.MBF] DIR... --save LIST.db
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "compare/file_tables.h"
#include "compare/list_files.h"

namespace cli {

int scan_command(const Options &options, const Console &console) {
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(compare::kMasterTable, filters.cursor());
    const SideOutcome scanned = side.scan(options.operands, Into::Table, options, progress);
    progress.clear();
    side.say(console);
    if (!scanned.usable) return kTrouble;
    // A list that lost files to the table's limit would pass for the whole
    // tree later: it is not written.
    if (scanned.table_full) {
        error_line(console, options.save, "not written: the directories hold more files than a list can");
        return kTrouble;
    }
    ensure_file_table(compare::kMasterTable);
    const int32_t saved = compare::save_list(compare::kListCursor, compare::kMasterTable, options.save);
    if (saved != TB_OK) {
        error_line(console, options.save, write_failure(saved));
        return kTrouble;
    }
    return scanned.complete ? kNoDifference : kTrouble;
}

}  // namespace cli
