// Creating the comparer's file and result tables.
#include "core/file_tables.h"

#include <cstdio>

namespace tarvik {

namespace {

struct Field {
    const char *name;
    const char *type;
};

// The order and types of these entries shape the table's record, and FileRecordAt casts that
// record to FileRecord, so a change here needs the same change in the struct.
const Field kFileFields[] = {
    {"szFileName", "CSTRING128"}, {"szPath", "CSTRING256"}, {"wCheck", "WORD"},
    {"wDifference", "WORD"},      {"szFileType", "CSTRING20"}, {"szDiff", "CSTRING16"},
    {"st_dev", "WORD"},           {"st_ino", "WORD"},         {"st_mode", "WORD"},
    {"st_nlink", "WORD"},         {"st_uid", "WORD"},         {"st_gid", "WORD"},
    {"st_rdev", "WORD"},          {"st_size", "LONG"},        {"st_atime", "LONG"},
    {"st_mtime", "LONG"},         {"st_ctime", "LONG"},       {"crc", "LONG"},
};

// Bound to ResultRecord in the same way, through ResultRecordAt.
const Field kResultFields[] = {
    {"szFileName", "CSTRING128"}, {"szPath", "CSTRING256"}, {"wDifference", "WORD"},
    {"szDiff", "CSTRING16"},      {"wRecMaster", "WORD"},   {"wRecSlave", "WORD"},
};

// N is deduced from the field array, so the count given to DefineTable follows when an entry is
// added or removed.
template <size_t N>
intptr_t define(int32_t cursor, const char *name, const Field (&fields)[N], uint16_t initial) {
    // Both arrays start zeroed and have one slot more than there are fields, which leaves an empty
    // text after the last one.
    TbName names[N + 1] = {}, types[N + 1] = {};
    for (size_t i = 0; i < N; ++i) {
        std::snprintf(names[i], TB_NAME_SLOT, "%s", fields[i].name);
        std::snprintf(types[i], TB_NAME_SLOT, "%s", fields[i].type);
    }
    char file[32];
    // Takes at most 24 characters of the name: with ".DB" and the NUL that is 28 of the 32 bytes.
    // Names alike in their first 24 characters get the same file name.
    std::snprintf(file, sizeof file, "%.24s.DB", name);
    return DefineTable(cursor, name, file, TB_STATIC_MEM, static_cast<int32_t>(N), names, types,
                       initial, TB_SORT_NONE, 0);
}

}  // namespace

void DefineFileTable(int32_t cursor, const char *name, TableSizes &sizes) {
    // The table is opened only once it is defined, and its growth is set only once it is open.
    if (define(cursor, name, kFileFields, sizes.initial) == 0 &&
        OpenTable(cursor, name, TB_OPEN_NEW) == TB_OK)
        SetTableGrowth(cursor, name, sizes.growth);
    // Runs after a failure too, as sizes.growth is both input and output: the caller's value is
    // offered above and the table's own is asked for here.
    GetTableGrowth(cursor, name, &sizes.growth);
}

intptr_t DefineResultTable(int32_t cursor, const char *name, uint16_t initial, uint16_t growth) {
    intptr_t defined = define(cursor, name, kResultFields, initial);
    // The first step that fails ends the work and its code goes to the caller; 0 means defined and
    // opened.
    if (defined != 0) return defined;
    int32_t opened = OpenTable(cursor, name, TB_OPEN_NEW);
    if (opened != TB_OK) return opened;
    SetTableGrowth(cursor, name, growth);
    return 0;
}

const FileRecord *FileRecordAt(TableInfo *table, uint16_t recno) {
    // Record numbers start at 1, so 0 gives nullptr. The size comparison keeps a table with
    // another record length from being read through this struct.
    if (!table || recno == 0 || table->recordSize != sizeof(FileRecord)) return nullptr;
    return static_cast<const FileRecord *>(TbGetRecordAddress(table, recno));
}

const ResultRecord *ResultRecordAt(TableInfo *table, uint16_t recno) {
    if (!table || recno == 0 || table->recordSize != sizeof(ResultRecord)) return nullptr;
    return static_cast<const ResultRecord *>(TbGetRecordAddress(table, recno));
}

}  // namespace tarvik
