// Saving a side's list (its file table) to a table file and loading one back
// on either side.  No windows here: the main dialog's Save and Load commands
// ask for the file, run these and show what they answer.
#ifndef COMPARE_LIST_FILES_H
#define COMPARE_LIST_FILES_H

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "qrt32.h"

#include <cstdint>
#include <string>

namespace compare {

// True for a table of the file-table layout: 18 fields, 458 bytes a record,
// every field at its place with its width.
bool is_file_table_layout(const TableInfo *table);

// Saves the table to path; the engine's answer, 0 when written.  A table
// that was never created answers non-zero; a failed save keeps any older
// file of that name as it was.
int32_t save_list(int32_t cursor, const char *table, const std::string &path);

struct LoadedList {
    bool loaded = false;
    uint16_t records = 0;
    // A list refused for a record no scan writes (list_check.h): which and
    // why ("" for every other refusal).
    std::string fault;
};

// Loads a list file as the side's table, whatever name it was saved under.
// Only a readable table file of the file-table layout whose records are
// plausible replaces the side's table; anything else leaves the side's table
// (and every other table) as it was.
LoadedList load_list(int32_t cursor, const std::string &path, const char *table);

// Puts a list into the table `table` (replaced), as a scan into that table
// leaves it: the records in the order the list took them (the walk's), then
// sorted on name and directory when the list is sorted; an empty list
// gives an empty table.  False when the table cannot hold them all (more
// than 65,535 files, or out of memory): the table is then dropped.
bool list_into_table(int32_t cursor, const char *table, const FileList &list, TableSizes sizes);

// What a scan into the table leaves when it is stopped: the first files
// found (as many as a table holds), in the order found, unsorted.  False
// when the table could not be made or filled (it is then dropped).
bool first_files_into_table(int32_t cursor, const char *table, const FileList &list, TableSizes sizes);

}  // namespace compare

#endif
