// tarvik usage --after|--at|--before DATE --modified|--created|--accessed LIST_OR_DIR
#include "cli/commands.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "core/date_search.h"

namespace cli {

int usage_command(const Options &options, const Console &console) {
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(kMaster);
    const SideOutcome master = side.fill(options.operands[0], Into::Table, options, progress);
    progress.clear();
    side.say(console);
    if (!master.usable) return kTrouble;
    tarvik::search_dates(tarvik::kListCursor, options.usage_date, options.usage_kind, options.usage_mode, kGrowth);
    const Shown shown = show_results(Display::Everything, options, console);
    return exit_code(!master.complete || !shown.ok, shown.count);
}

}  // namespace cli
