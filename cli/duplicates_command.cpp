// tarvik duplicates [--crc] MASTER
#include "cli/commands.h"
#include "cli/tables.h"

#include "compare/duplicates.h"

namespace cli {

// The search runs only once search_command has filled "MASTER" from the operand, so the request
// names no table; of the options, only --crc alters it.
int duplicates_command(const Options &options, const Console &console) {
    return search_command(options, console, Display::ByLetters, [&] {
        compare::DuplicateRequest request;
        request.crc_wanted = options.crc;
        request.every_group = true;
        request.growth = kGrowth;
        compare::run_duplicate_search(request);
    });
}

}  // namespace cli
