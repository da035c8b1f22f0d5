// The tables behind a list of displayed results: the displayed results
// themselves (result-table layout, in list order) and the master and slave
// sides the files they concern are found in (result_files).  The zoom dialog and the text
// report work from these, for the result dialog as for any other list of
// results.
#ifndef COMPARE_DISPLAYED_RESULTS_H
#define COMPARE_DISPLAYED_RESULTS_H

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/side_files.h"
#include "compare/table_names.h"

#include <cstdint>
#include <string>

namespace compare {

struct DisplayedResults {
    int32_t cursor = kListCursor;
    std::string displayed = kDisplayedTable;
    std::string master = kMasterTable;
    std::string slave = kSlaveTable;
    // A side beyond the table limit: its files, in place of its table.
    FileList *master_list = nullptr;
    FileList *slave_list = nullptr;

    SideFiles master_files() const { return side_files(cursor, master, master_list); }
    SideFiles slave_files() const { return side_files(cursor, slave, slave_list); }
};

}  // namespace compare

#endif
