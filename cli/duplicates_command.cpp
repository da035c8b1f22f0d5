// tarvik duplicates [--crc] MASTER
#include "cli/commands.h"
#include "cli/results.h"
#include "cli/sides.h"
#include "cli/tables.h"

#include "core/duplicates.h"

namespace cli {

int duplicates_command(const Options &options, const Console &console) {
    Progress progress(console.err, console.err_is_terminal && !options.quiet);
    progress.begin("scanning");
    Side side(kMaster);
    const SideOutcome master = side.fill(options.operands[0], Into::Table, options, progress);
    progress.clear();
    side.say(console);
    if (!master.usable) return kTrouble;
    tarvik::DuplicateRequest request;
    request.crc_wanted = options.crc;
    request.growth = kGrowth;
    tarvik::run_duplicate_search(request);
    const Shown shown = show_results(Display::ByLetters, options, console);
    return exit_code(!master.complete || !shown.ok, shown.count);
}

}  // namespace cli
