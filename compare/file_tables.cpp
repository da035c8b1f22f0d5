// Creating the comparer's file and result tables.
#include "compare/file_tables.h"

#include <cstring>

#include <cstdio>
#include <vector>

namespace compare {

namespace {

// Defines the file and result tables from field lists, and reads and writes the record fields that
// need packing. The lists must match the packed structs FileRecord and ResultRecord in order and
// width, because records are reached by casting table addresses to those structs. A 64-bit file
// size is spread over three fields, and list positions too large for a 16-bit record number go
// into the spare bytes of szDiff; each has a writer and a reader that must change together.
const TableField kFileFields[] = {
    {"szFileName", "CSTRING128"}, {"szPath", "CSTRING256"}, {"wCheck", "WORD"},
    {"wDifference", "WORD"},      {"szFileType", "CSTRING20"}, {"szDiff", "CSTRING16"},
    {"st_dev", "WORD"},           {"st_ino", "WORD"},         {"st_mode", "WORD"},
    {"st_nlink", "WORD"},         {"st_uid", "WORD"},         {"st_gid", "WORD"},
    {"st_rdev", "WORD"},          {"st_size", "LONG"},        {"st_atime", "LONG"},
    {"st_mtime", "LONG"},         {"st_ctime", "LONG"},       {"crc", "LONG"},
};

const TableField kResultFields[] = {
    {"szFileName", "CSTRING128"}, {"szPath", "CSTRING256"}, {"wDifference", "WORD"},
    {"szDiff", "CSTRING16"},      {"wRecMaster", "WORD"},   {"wRecSlave", "WORD"},
};

// The field count comes from the array's type, so a list can grow without a separate number to
// update.
template <size_t N>
intptr_t define(int32_t cursor, const char *name, const TableField (&fields)[N], uint16_t initial) {
    return define_memory_table(cursor, name, fields, N, initial);
}

}  // namespace

intptr_t define_memory_table(int32_t cursor, const char *name, const TableField *fields, size_t count,
                             uint16_t initial) {
    // One slot more than the fields is allocated and zeroed, so an empty name and an empty type
    // follow the last field.
    std::vector<TbName> names(count + 1), types(count + 1);
    std::memset(names.data(), 0, names.size() * sizeof(TbName));
    std::memset(types.data(), 0, types.size() * sizeof(TbName));
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(names[i], TB_NAME_SLOT, "%s", fields[i].name);
        std::snprintf(types[i], TB_NAME_SLOT, "%s", fields[i].type);
    }
    char file[32];
    // At most 24 characters of the name are used; with ".DB" and the NUL that makes 28 of the 32
    // bytes. Longer names that agree in their first 24 characters get the same file name.
    std::snprintf(file, sizeof file, "%.24s.DB", name);
    return DefineTable(cursor, name, file, TB_STATIC_MEM, static_cast<int32_t>(count), names.data(), types.data(),
                       initial, TB_SORT_NONE, 0);
}

void define_file_table(int32_t cursor, const char *name, TableSizes &sizes) {
    // The table is opened only after a definition that answers 0, and its growth is set only after
    // a successful open. The growth is read back in every case, so the caller's value may be
    // replaced.
    if (define(cursor, name, kFileFields, sizes.initial) == 0 &&
        OpenTable(cursor, name, TB_OPEN_NEW) == TB_OK)
        SetTableGrowth(cursor, name, sizes.growth);
    GetTableGrowth(cursor, name, &sizes.growth);
}

// Stops at the first step that fails and returns that step's code.
intptr_t define_result_table(int32_t cursor, const char *name, uint16_t initial, uint16_t growth) {
    intptr_t defined = define(cursor, name, kResultFields, initial);
    if (defined != 0) return defined;
    int32_t opened = OpenTable(cursor, name, TB_OPEN_NEW);
    if (opened != TB_OK) return opened;
    SetTableGrowth(cursor, name, growth);
    return 0;
}

// Record 0 means none and gives null. A table with records of another size is refused too, as the
// cast would misread it.
const FileRecord *file_record_at(TableInfo *table, uint16_t recno) {
    if (!table || recno == 0 || table->recordSize != sizeof(FileRecord)) return nullptr;
    return static_cast<const FileRecord *>(TbGetRecordAddress(table, recno));
}

const ResultRecord *result_record_at(TableInfo *table, uint16_t recno) {
    if (!table || recno == 0 || table->recordSize != sizeof(ResultRecord)) return nullptr;
    return static_cast<const ResultRecord *>(TbGetRecordAddress(table, recno));
}

bool same_key(const FileRecord &a, const FileRecord &b, int32_t key_fields) {
    if (std::strncmp(a.szFileName, b.szFileName, sizeof a.szFileName) != 0) return false;
    return key_fields < 2 || std::strncmp(a.szPath, b.szPath, sizeof a.szPath) == 0;
}

// The cast to unsigned keeps a low half of 2 GB or more from being sign-extended into the high
// half. A size of 0x140000000 (5 GB) is held as st_size 0x40000000, st_uid 1 and st_gid 0.
uint64_t file_size(const FileRecord &record) {
    const uint32_t low = static_cast<uint32_t>(record.st_size);
    const uint32_t high = static_cast<uint32_t>(record.st_uid) | (static_cast<uint32_t>(record.st_gid) << 16);
    return (static_cast<uint64_t>(high) << 32) | low;
}

void set_file_size(FileRecord &record, uint64_t size) {
    record.st_size = static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFu));
    record.st_uid = static_cast<uint16_t>((size >> 32) & 0xFFFF);
    record.st_gid = static_cast<uint16_t>(size >> 48);
}

namespace {

// Where the full positions lie in szDiff: after "------" and its NUL.
constexpr size_t kPositionsAt = 8;
static_assert(kPositionsAt + 8 <= sizeof(ResultRecord::szDiff), "result positions");

// The lowest byte goes first whatever the machine's byte order: 65,536 is stored as 0, 0, 1, 0.
void put_u32(char *at, uint32_t value) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

uint32_t get_u32(const char *at) {
    uint32_t value = 0;
    // Going through unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise set all the bits above it.
    for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(static_cast<unsigned char>(at[k])) << (8 * k);
    return value;
}

// A code that runs on into those bytes (a caller's own result) leaves them
// its text: they then carry no positions.
bool has_room_for_positions(const ResultRecord &result) {
    return std::memchr(result.szDiff, '\0', kPositionsAt) != nullptr;
}

uint16_t record_number(uint32_t position) { return position <= 0xFFFF ? static_cast<uint16_t>(position) : 0; }

}  // namespace

// wDifference is left as it is. The copy includes the NUL, and the bytes after it stay 0.
void clear_compare_mark(FileRecord &record) {
    record.wCheck = 0;
    std::memset(record.szDiff, 0, sizeof record.szDiff);
    std::memcpy(record.szDiff, kNoDifference, sizeof kNoDifference);
}

// szDiff needs its text before this call, since the text decides whether there is room and
// rewriting the whole field later would wipe the positions. Master 70,000 with slave 12 gives
// wRecMaster 0 and wRecSlave 12, and the bytes hold both 70,000 and 12.
void set_result_files(ResultRecord &result, uint32_t master, uint32_t slave) {
    result.wRecMaster = record_number(master);
    result.wRecSlave = record_number(slave);
    const bool beyond = master > 0xFFFF || slave > 0xFFFF;
    if (!has_room_for_positions(result)) return;
    // Zeros are written when both positions fit, so that old positions in a reused record are not
    // read back.
    put_u32(result.szDiff + kPositionsAt, beyond ? master : 0);
    put_u32(result.szDiff + kPositionsAt + 4, beyond ? slave : 0);
}

ResultFiles result_files(const ResultRecord &result) {
    if (!has_room_for_positions(result)) return ResultFiles{result.wRecMaster, result.wRecSlave};
    const uint32_t master = get_u32(result.szDiff + kPositionsAt), slave = get_u32(result.szDiff + kPositionsAt + 4);
    // Two zeros mean that the record numbers hold the answer. One nonzero position is enough to
    // use the pair, and a 0 beside it means no file on that side.
    if (master == 0 && slave == 0) return ResultFiles{result.wRecMaster, result.wRecSlave};
    return ResultFiles{master, slave};
}

}  // namespace compare
