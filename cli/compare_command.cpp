// tarvik compare [options] MASTER SLAVE
#include "cli/commands.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "core/compare.h"
#include "core/file_tables.h"

#include <algorithm>

namespace cli {

namespace {

// Unlike the dialog, which refuses an empty side, the command line compares
// it: every file of the other side is then removed or new, as diff -r says.
void compare_tables(const Options &options) {
    const int32_t cursor = tarvik::kListCursor;
    ensure_file_table(kMaster);
    ensure_file_table(kSlave);
    TableInfo *master = GetTableInfo(cursor, kMaster);
    TableInfo *slave = GetTableInfo(cursor, kSlave);
    CloseTable(cursor, kOutput);
    const uint16_t larger = std::max<uint16_t>(1, std::max(TbGetNbRecs(master), TbGetNbRecs(slave)));
    tarvik::DefineResultTable(cursor, kOutput, larger, kGrowth);
    tarvik::CompareTables(master, slave, GetTableInfo(cursor, kOutput), options.name_only ? 1 : 2);
}

}  // namespace

int compare_command(const Options &options, const Console &console) {
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    const SideOutcome master = fill_side(options.operands[0], kMaster, options, console, progress);
    if (!master.usable) return kTrouble;
    const SideOutcome slave = fill_side(options.operands[1], kSlave, options, console, progress);
    if (!slave.usable) return kTrouble;
    compare_tables(options);
    const Shown shown = show_results(Display::ByLetters, options, console);
    return exit_code(!master.complete || !slave.complete || !shown.ok, shown.count);
}

}  // namespace cli
