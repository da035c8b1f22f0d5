// The comparer's two record layouts, and the calls that create their tables.
// Records are laid out in field order with no gaps; the comparer reads and
// writes fields in place at these positions, so they are a contract with the
// engine (the tests check them against TbGetFieldAddress).
#ifndef COMPARE_FILE_TABLES_H
#define COMPARE_FILE_TABLES_H

#include "qrt32.h"

#include <cstddef>
#include <cstdint>

namespace compare {

#pragma pack(push, 1)

// One scanned file: 18 fields, 458 bytes.
struct FileRecord {
    char szFileName[128];  // name and extension, upper case
    char szPath[256];      // directory ending in "\", upper case, no drive
    uint16_t wCheck;       // compare mark
    uint16_t wDifference;
    char szFileType[20];   // the volume's file-system name
    char szDiff[16];
    uint16_t st_dev;
    uint16_t st_ino;
    uint16_t st_mode;
    uint16_t st_nlink;
    // The Windows status call leaves the owner and group 0 for every file,
    // so these two fields carry the high 32 bits of the size (st_uid the low
    // half): lists of earlier versions hold 0 there and keep their sizes.
    uint16_t st_uid;
    uint16_t st_gid;
    uint16_t st_rdev;
    int32_t st_size;       // the low 32 bits of the size
    // The table fields st_atime, st_mtime and st_ctime, in seconds since
    // 1970-01-01 UTC (named apart from the system's st_* macros), unsigned:
    // 32 bits then reach 2106, and every time before 2038 reads as it did
    // when the fields were taken as signed.
    uint32_t atime;
    uint32_t mtime;
    uint32_t ctime;
    int32_t crc;           // 0 when not computed
};

// One reported file: 6 fields, 406 bytes.
struct ResultRecord {
    char szFileName[128];
    char szPath[256];
    uint16_t wDifference;  // difference bits
    char szDiff[16];       // "------" with letters set (see result_files below)
    uint16_t wRecMaster;   // master record concerned, 0 when none
    uint16_t wRecSlave;    // slave record concerned, 0 when none
};

#pragma pack(pop)

static_assert(sizeof(FileRecord) == 458, "file record layout");
static_assert(offsetof(FileRecord, st_size) == 438, "file record layout");
static_assert(offsetof(FileRecord, crc) == 454, "file record layout");
static_assert(sizeof(ResultRecord) == 406, "result record layout");
static_assert(offsetof(ResultRecord, wRecSlave) == 404, "result record layout");

// The cursor under which the comparer keeps all its tables.
constexpr int32_t kListCursor = 10;

// The most records a table holds (its count is 16 bits wide).
constexpr uint32_t kTableRecordLimit = 0xFFFF;

// Sizes the tables are created with (the settings' values).
struct TableSizes {
    uint16_t initial = 5000;
    uint16_t growth = 100;
};

// Defines and opens a file table when the engine does not know it yet, and
// reads the table's growth back into sizes.growth.
// A field of a table definition: its name and its type name.
struct TableField {
    const char *name;
    const char *type;
};
// Defines a table kept in memory (file name NAME.DB) with these fields and
// room for `initial` records: DefineTable's answer.
intptr_t define_memory_table(int32_t cursor, const char *name, const TableField *fields, size_t count,
                             uint16_t initial);

void define_file_table(int32_t cursor, const char *name, TableSizes &sizes);

// Defines and opens a result table of `initial` records; 0 when ready.
intptr_t define_result_table(int32_t cursor, const char *name, uint16_t initial, uint16_t growth);

// The size of a file in 64 bits, and setting it (st_size, st_uid, st_gid).
uint64_t file_size(const FileRecord &record);
void set_file_size(FileRecord &record, uint64_t size);

// True when two file records have the same key: the name, and with two key
// fields also the directory (the fields the tables are sorted and searched on).
bool same_key(const FileRecord &a, const FileRecord &b, int32_t key_fields);

// The code of szDiff with no finding: six characters, a letter takes the
// place of a "-" for each finding.
constexpr char kNoDifference[] = "------";

// Clears the compare mark of a file record as a compare does before it
// marks again: the mark, and the code it left, back to kNoDifference.
void clear_compare_mark(FileRecord &record);

// The files a result concerns, by their 1-based positions in the master and
// slave lists (0: none).  wRecMaster and wRecSlave hold positions up to
// 65,535, as the tables number their records; a list beyond the table limit
// has positions past that.  Those record fields then hold 0 (a caller
// reading them into a table finds no record rather than a wrong one) and
// both positions go, 32 bits each, into the eight bytes of szDiff after its
// text and NUL (when the text ends before them).  Those bytes are 0 for
// every other result, so that a result
// of lists a table holds is byte for byte what it always was.
struct ResultFiles {
    uint32_t master = 0;
    uint32_t slave = 0;
};
void set_result_files(ResultRecord &result, uint32_t master, uint32_t slave);
ResultFiles result_files(const ResultRecord &result);

// The record at `recno` (1-based) of a table, or null.
const FileRecord *file_record_at(TableInfo *table, uint16_t recno);
const ResultRecord *result_record_at(TableInfo *table, uint16_t recno);

}  // namespace compare

#endif
