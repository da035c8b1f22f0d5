// Showing results: the records of "OUTPUT" that are displayed (copied to
// "DISPDIF" as the result dialog copies them) go to standard output one line
// each, or into the text report the result dialog's "Save>>" writes.
#ifndef CLI_RESULTS_H
#define CLI_RESULTS_H

#include "cli/cli.h"
#include "cli/options.h"
#include "compare/file_tables.h"

#include <cstdint>
#include <string>

namespace cli {

// Which results are displayed: those whose code holds a letter the filter
// lets through (compare, duplicates), or every hit (the file usage search,
// whose codes hold no such letter).
enum class Display { ByLetters, Everything };

struct Shown {
    bool ok = false;      // false: the report could not be written (said on err)
    uint32_t count = 0;   // results displayed
};
Shown show_results(Display display, const Options &options, const Console &console);

}  // namespace cli

#endif
