// What the two searches over one side share: the side's files, the search,
// the hits.  The side is taken into a file list, as a compare's, so that a
// tree or a saved list of any length is searched whole.
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include <new>

namespace cli {

int search_command(const Options &given, const Console &console, const Search &search) {
    // The searches compare names without case; the names are shown as found
    // unless told otherwise.
    Options options = given;
    options.keep_case = !options.ignore_case;
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(compare::kMasterTable, filters.cursor());
    SideOutcome master;
    try {
        master = side.fill(options.operands[0], Into::List, options, progress);
    } catch (const std::bad_alloc &) {
        side.note(options.operands[0], "out of memory");
    }
    progress.clear();
    side.say(console);
    if (!master.usable) return kTrouble;
    if (side.file_count(Into::List) == 0) no_files_line(console, options.operands[0], "nothing was searched");
    Shown shown;
    try {
        shown = show_hits(side.list(), search, options, console);
    } catch (const std::bad_alloc &) {
        error_line(console, options.operands[0], "not searched whole: out of memory");
        return kTrouble;
    }
    return exit_code(!master.complete || !shown.ok, shown.count);
}

}  // namespace cli
