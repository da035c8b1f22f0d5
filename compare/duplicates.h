// The duplicate search: files of the master list that have the same name in
// more than one directory (and, on request, the same CRC).
#ifndef COMPARE_DUPLICATES_H
#define COMPARE_DUPLICATES_H

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/table_names.h"

#include <cstdint>
#include <functional>
#include <string>

namespace compare {

// Fills `output` with every record of a master table sorted on name and
// directory whose name (without regard to case) equals that of a neighbour in
// table order, and with crc_wanted whose CRC does too; each record once, in
// table order, with the code "----D-".  Answers the master record count;
// nothing is added for a table of one record or less.
uint16_t FindDuplicates(TableInfo *master, TableInfo *output, bool crc_wanted);

// The command line's search: every record whose name (without regard to
// case) another record of the table has too, wherever the two stand, and
// with crc_wanted whose name and CRC another record has; each record once,
// in table order, with the code "----D-".  Two names of one directory that
// differ only in case are such a pair.  The table need not be sorted.
// Answers the master record count.
uint16_t FindDuplicateGroups(TableInfo *master, TableInfo *output, bool crc_wanted);

// The same search over a list of any length: `found` gets the position of
// each such file, once, in the list's order.  Names are the records' (upper
// case where the list was taken without case).
void each_duplicate(const FileList &list, bool crc_wanted, const std::function<void(uint32_t)> &found);
// A duplicate's result record: the file's name and directory, "----D-".
ResultRecord duplicate_result(const FileRecord &file);

struct DuplicateRequest {
    int32_t cursor = kListCursor;
    std::string output = kOutputTable;
    std::string master = kMasterTable;
    bool crc_wanted = false;
    bool every_group = false;  // FindDuplicateGroups instead of the neighbours
    uint16_t growth = 100;     // of the output table
    // In place of the master table: a master side beyond the table limit
    // (the neighbour search only).
    FileList *master_list = nullptr;
};
// Drops and defines the output table, then searches when the master table
// exists and holds records: the master count, or 0 when there was nothing
// (the output table is then dropped: no search ran, so there is no result).
// `not_listed`, when given, receives the number of duplicates the output
// table could not take (it holds at most 65,535).
uint32_t run_duplicate_search(const DuplicateRequest &request, uint32_t *not_listed = nullptr);

}  // namespace compare

#endif
