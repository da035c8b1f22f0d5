// tarvik duplicates [--crc] MASTER
#include "cli/commands.h"

#include "compare/duplicates.h"

namespace cli {

// Sets up a search whose hits come from each_duplicate, told by --crc whether to go by contents
// too, and leaves the list, the output and the exit code to search_command.
int duplicates_command(const Options &options, const Console &console) {
    Search search;
    search.display = Display::ByLetters;
    search.hits = [&](const compare::FileList &list, const std::function<void(uint32_t)> &found) {
        compare::each_duplicate(list, options.crc, found);
    };
    search.result = [](const compare::FileRecord &file) { return compare::duplicate_result(file); };
    return search_command(options, console, search);
}

}  // namespace cli
