// tarvik usage --after|--at|--before DATE --modified|--created|--accessed LIST_OR_DIR
#include "cli/commands.h"
#include "cli/tables.h"

#include "compare/date_search.h"

namespace cli {

// Hands the date search to search_command as a callback and returns its result; the callback holds
// options by reference, so it must run while they exist.
int usage_command(const Options &options, const Console &console) {
    return search_command(options, console, Display::Everything, [&] {
        compare::search_dates(compare::kListCursor, options.usage_date, options.usage_kind, options.usage_mode,
                             kGrowth);
    });
}

}  // namespace cli
