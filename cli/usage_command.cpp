// tarvik usage --after|--at|--before DATE --modified|--created|--accessed LIST_OR_DIR
#include "cli/commands.h"

#include "compare/date_search.h"

namespace cli {

// One date match serves both callbacks: it picks the records, then turns each reported file into
// its result.
int usage_command(const Options &options, const Console &console) {
    const compare::DateMatch match(options.usage_date, options.usage_kind, options.usage_mode);
    Search search;
    search.display = Display::Everything;
    // Both callbacks hold the local match by reference, so neither may outlive this call.
    search.hits = [&](const compare::FileList &list, const std::function<void(uint32_t)> &found) {
        // Positions count from 1 through size(); an empty list reports nothing.
        for (uint32_t position = 1; position <= list.size(); ++position)
            if (match.matches(list.record(position))) found(position);
    };
    search.result = [&](const compare::FileRecord &file) { return match.hit(file); };
    return search_command(options, console, search);
}

}  // namespace cli
