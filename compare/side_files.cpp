// Reading a side, and filling result tables.
#include "compare/side_files.h"

#include <cstring>
#include <vector>

namespace compare {

// Gives one way to read a side's files and carries records and marks between tables and lists.
// side_files picks the source, and count and file_at then prefer the list whenever there is one.
// Positions start at 1 in both. A table is read only when its record size is that of FileRecord,
// since its records are copied out as such.
uint32_t SideFiles::count() const {
    if (list) return list->size();
    if (!table || table->recordSize != sizeof(FileRecord)) return 0;
    return TbGetNbRecs(table);
}

bool SideFiles::file_at(uint32_t position, FileRecord &file) const {
    if (position == 0 || position > count()) return false;
    if (list) {
        file = list->record(position);
        return true;
    }
    const FileRecord *record = file_record_at(table, static_cast<uint16_t>(position));
    if (!record) return false;
    file = *record;
    return true;
}

SideFiles side_files(int32_t cursor, const std::string &table, FileList *list) {
    SideFiles side;
    side.list = list;
    if (!list && !table.empty()) side.table = GetTableInfo(cursor, table.c_str());
    return side;
}

void table_into_list(TableInfo *table, FileList &list) {
    const std::vector<FileRecord *> records = table_records(table);
    for (const FileRecord *record : records) list.add(*record);
    list.keep_added_order(table_span(table, records).sorted);
}

void marks_into_table(const FileList &list, TableInfo *table) {
    const std::vector<FileRecord *> records = table_records(table);
    // Positions in the list start at 1 and the vector at 0, hence n - 1; the shorter of the two
    // ends the loop.
    for (uint32_t n = 1; n <= list.size() && n <= records.size(); ++n) {
        FileRecord &record = *records[n - 1];
        // The compare first clears every mark it finds, code and all.
        if (record.wCheck != 0) clear_compare_mark(record);
        record.wCheck = list.checked(n) ? 1 : 0;
    }
}

void ResultAdder::add(ResultRecord result, uint32_t master, uint32_t slave) {
    set_result_files(result, master, slave);
    if (output_ && TbAddRecord(output_, &result, sizeof result, TB_ADD_LAST) == TB_OK) ++added_;
    else ++not_listed_;
}

// The limit is applied before the narrowing: 70,000 cast directly to 16 bits would ask for 4,464
// records.
uint16_t result_room(uint32_t files) {
    return static_cast<uint16_t>(files < kTableRecordLimit ? files : kTableRecordLimit);
}

}  // namespace compare
