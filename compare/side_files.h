// The files of one side of the dialogs, wherever they are kept: in the
// side's table while a table can hold them (as every list of earlier
// versions was kept), in a file list of any length beyond that.  The
// compare, the searches, the zoom and the report read a side through this.
#ifndef COMPARE_SIDE_FILES_H
#define COMPARE_SIDE_FILES_H

#include "compare/file_list.h"
#include "compare/file_tables.h"

#include <cstdint>
#include <string>

namespace compare {

struct SideFiles {
    TableInfo *table = nullptr;  // read when there is no list
    FileList *list = nullptr;

    // The files on the side; 0 for a table of another layout.
    uint32_t count() const;
    // The file at a 1-based position (a record number for a table); false
    // when the side has no such file.
    bool file_at(uint32_t position, FileRecord &file) const;
};

// The side whose files are in `list` when one is given, else in the table
// of that name under the cursor (none when there is no such table).
SideFiles side_files(int32_t cursor, const std::string &table, FileList *list);

// Adds a table's records to a list in table order; the list then keeps that
// order and is sorted when the table is.
void table_into_list(TableInfo *table, FileList &list);

// Sets the compare marks of a table's records as a list of its records (in
// table order) has them, as the compare of the table itself would have
// left them: every record marked before has its code cleared, and the
// marks are the list's.
void marks_into_table(const FileList &list, TableInfo *table);

// A result table filled by a search or compare: every result it takes,
// with the files it concerns; those it cannot take (it holds at most
// 65,535) are counted.
class ResultAdder {
public:
    explicit ResultAdder(TableInfo *output) : output_(output) {}
    void add(ResultRecord result, uint32_t master, uint32_t slave);
    uint32_t added() const { return added_; }
    uint32_t not_listed() const { return not_listed_; }

private:
    TableInfo *output_;
    uint32_t added_ = 0;
    uint32_t not_listed_ = 0;
};

// The room a result table is defined with for a search over `files` files:
// as many, up to what a table holds.
uint16_t result_room(uint32_t files);

}  // namespace compare

#endif
