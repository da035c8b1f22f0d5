// Showing a search's hits: each hit among the side's files goes to standard
// output as one line as soon as it is found, or into the text report the
// result dialog's "Save>>" writes.  Neither goes through a table, so a list
// of any length is shown whole.
#ifndef CLI_RESULTS_H
#define CLI_RESULTS_H

#include "cli/cli.h"
#include "cli/options.h"
#include "compare/file_list.h"
#include "compare/file_tables.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cli {

// Which results are displayed: those whose code holds a letter the filter
// lets through (duplicates), or every hit (the file usage search, whose
// codes hold no such letter).
enum class Display { ByLetters, Everything };

// A search over a list: calls `found` with the position of each hit, in
// the list's order.
using HitSearch = std::function<void(const compare::FileList &, const std::function<void(uint32_t)> &found)>;
// The result record of a hit, from its file's record.
using HitResult = std::function<compare::ResultRecord(const compare::FileRecord &)>;

struct Search {
    Display display = Display::ByLetters;
    HitSearch hits;
    HitResult result;
};

struct Shown {
    bool ok = false;      // false: the report could not be written (said on err)
    uint32_t count = 0;   // results displayed
};
Shown show_hits(const compare::FileList &list, const Search &search, const Options &options, const Console &console);

}  // namespace cli

#endif
