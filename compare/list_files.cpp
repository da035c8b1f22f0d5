// Saving and loading the lists.
//
// A load must not cost the user the list on display when the file turns out
// to be unreadable or foreign.  So the side's table is only moved aside while
// the file is read (the side's own name must be free for the loaded table);
// it is dropped once the new table has proved to be a list, and put back
// under its name otherwise.
#include "compare/list_files.h"

#include "compare/file_tables.h"
#include "compare/list_check.h"

#include <vector>

namespace compare {

namespace {

// The width of each field of the file table, in field order.
constexpr uint16_t kFieldWidths[] = {128, 256, 2, 2, 20, 16, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4};
constexpr uint16_t kFieldCount = sizeof kFieldWidths / sizeof kFieldWidths[0];
static_assert(kFieldCount == 18, "file table layout");

// The name the side's table has while a file is being loaded.
std::string aside_name(const char *table) { return std::string(table) + "~KEPT"; }

}  // namespace

bool is_file_table_layout(const TableInfo *t) {
    if (!t || t->fieldCount != kFieldCount || t->recordSize != sizeof(FileRecord)) return false;
    if (!t->fieldSizes || !t->fieldOffsets) return false;
    int32_t offset = 0;
    for (uint16_t i = 0; i < kFieldCount; ++i) {
        if (t->fieldOffsets[i] != offset || t->fieldSizes[i] != kFieldWidths[i]) return false;
        offset += kFieldWidths[i];
    }
    return true;
}

int32_t save_list(int32_t cursor, const char *table, const std::string &path) {
    // The engine writes the file's bare name back into the path it is given.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    return SaveTable(cursor, table, buffer.data());
}

LoadedList load_list(int32_t cursor, const std::string &path, const char *table) {
    LoadedList result;
    const std::string aside = aside_name(table);
    const bool had_table = GetTableInfo(cursor, table) != nullptr;
    if (had_table) {
        CloseTable(cursor, aside.c_str());  // none is left from an earlier load
        if (RenameTable(cursor, table, aside.c_str()) != TB_OK) return result;
    }
    // Under the side's name, whatever names the file holds: a list saved on
    // either side loads on either side.
    const intptr_t opened = fOpenTableAs(cursor, path.c_str(), table, TB_OPEN_UPDATE);
    const bool is_list = opened == TB_OK && is_file_table_layout(GetTableInfo(cursor, table));
    const ListFault fault = is_list ? first_implausible_record(GetTableInfo(cursor, table)) : ListFault();
    if (fault.record) result.fault = fault_text(fault);
    if (!is_list || fault.record) {
        if (opened == TB_OK) CloseTable(cursor, table);
        if (had_table) RenameTable(cursor, aside.c_str(), table);
        return result;
    }
    if (had_table) CloseTable(cursor, aside.c_str());
    result.loaded = true;
    result.records = GetNbRecs(cursor, table);
    return result;
}

namespace {

// The list's first `count` files in the order it took them, into a new table.
bool add_into_table(int32_t cursor, const char *table, const FileList &list, uint32_t count, TableSizes sizes) {
    CloseTable(cursor, table);
    define_file_table(cursor, table, sizes);
    if (!GetTableInfo(cursor, table)) return false;
    for (uint32_t n = 1; n <= count; ++n) {
        FileRecord record = list.added_record(n);
        if (AddRecord(cursor, table, &record, sizeof record, TB_ADD_LAST) != TB_OK) {
            CloseTable(cursor, table);
            return false;
        }
    }
    return true;
}

}  // namespace

bool list_into_table(int32_t cursor, const char *table, const FileList &list, TableSizes sizes) {
    if (list.size() > kTableRecordLimit) {
        CloseTable(cursor, table);
        return false;
    }
    if (!add_into_table(cursor, table, list, list.size(), sizes)) return false;
    if (list.size() > 0 && list.sorted()) SortTable(cursor, table, TB_SORT_ASC, 2);
    return true;
}

bool first_files_into_table(int32_t cursor, const char *table, const FileList &list, TableSizes sizes) {
    const uint32_t count = list.size() < kTableRecordLimit ? list.size() : kTableRecordLimit;
    return add_into_table(cursor, table, list, count, sizes);
}

}  // namespace compare
