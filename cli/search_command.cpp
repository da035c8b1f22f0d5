// What the two searches over one list share: the list, the search, the
// results.
#include "cli/commands.h"
#include "cli/filter_base.h"
#include "cli/messages.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

namespace cli {

int search_command(const Options &given, const Console &console, Display display,
                   const std::function<void()> &search) {
    // The searches compare names without case; the names are shown as found
    // unless told otherwise.
    Options options = given;
    options.keep_case = !options.ignore_case;
    FilterBase filters;
    if (!open_filters(options, console, filters)) return kTrouble;
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(compare::kMasterTable, filters.cursor());
    const SideOutcome master = side.fill(options.operands[0], Into::Table, options, progress);
    progress.clear();
    side.say(console);
    if (!master.usable) return kTrouble;
    if (side.file_count(Into::Table) == 0) no_files_line(console, options.operands[0], "nothing was searched");
    search();
    const Shown shown = show_results(display, options, console);
    return exit_code(!master.complete || !shown.ok, shown.count);
}

}  // namespace cli
