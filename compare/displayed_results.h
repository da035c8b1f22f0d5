// The tables behind a list of displayed results: the displayed results
// themselves (result-table layout, in list order) and the master and slave
// file tables their record numbers point into.  The zoom dialog and the text
// report work from these, for the result dialog as for any other list of
// results.
#ifndef COMPARE_DISPLAYED_RESULTS_H
#define COMPARE_DISPLAYED_RESULTS_H

#include "compare/file_tables.h"
#include "compare/table_names.h"

#include <cstdint>
#include <string>

namespace compare {

struct DisplayedResults {
    int32_t cursor = kListCursor;
    std::string displayed = kDisplayedTable;
    std::string master = kMasterTable;
    std::string slave = kSlaveTable;
};

}  // namespace compare

#endif
