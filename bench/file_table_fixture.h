// A table of the comparer's file-record layout (18 fields, 458 bytes) filled
// with realistic names: many repeated names in different directories.
#ifndef BENCH_FILE_TABLE_FIXTURE_H
#define BENCH_FILE_TABLE_FIXTURE_H

#include "qrt32.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace bench {

// Builds the file tables that the compare and sort benchmarks share. Raw record images are
// generated first and then appended to a newly defined table, and callers can also take the images
// alone, to change them or use them as search keys. The same seed gives the same images within a
// program, and the benchmarks rely on this. The count is the largest a uint16_t can hold.
constexpr int kFileRecords = 65535;
// The sum of the field sizes in define_file_table: 424 bytes up to szDiff, 7 words (14) and 5
// longs (20). A change to the fields must change this too.
constexpr int kFileRecordSize = 458;

inline TableInfo *define_file_table(int32_t client, const char *name) {
    static const char *const names[] = {"szFileName", "szPath", "wCheck", "wDifference", "szFileType",
                                        "szDiff", "st_dev", "st_ino", "st_mode", "st_nlink", "st_uid",
                                        "st_gid", "st_rdev", "st_size", "st_atime", "st_mtime",
                                        "st_ctime", "crc"};
    static const char *const types[] = {"CSTRING128", "CSTRING256", "WORD", "WORD", "CSTRING20",
                                        "CSTRING16", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD",
                                        "WORD", "LONG", "LONG", "LONG", "LONG", "LONG"};
    // 19 slots for 18 fields; the last stays empty.
    TbName field_names[19] = {}, type_names[19] = {};
    for (int i = 0; i < 18; ++i) {
        std::snprintf(field_names[i], TB_NAME_SLOT, "%s", names[i]);
        std::snprintf(type_names[i], TB_NAME_SLOT, "%s", types[i]);
    }
    DefineTable(client, name, nullptr, TB_STATIC_MEM, 18, field_names, type_names, 5000, 0, 0);
    OpenTable(client, name, TB_OPEN_NEW);
    SetTableGrowth(client, name, 100);
    return GetTableInfo(client, name);
}

// Names drawn from a few thousand, spread over a few thousand directories.
inline std::vector<uint8_t> file_records(unsigned seed) {
    std::mt19937 gen(seed);
    // Starts zeroed, and only name, directory and size are filled in, so times and CRC are 0 in
    // all records.
    std::vector<uint8_t> images(static_cast<size_t>(kFileRecords) * kFileRecordSize, 0);
    static const char *const stems[] = {"README", "INDEX", "MAIN", "SETUP", "DATA", "CONFIG",
                                        "REPORT", "IMAGE", "LOGO", "NOTES", "UTIL", "TABLE"};
    static const char *const exts[] = {".TXT", ".HTM", ".CPP", ".H", ".EXE", ".DLL", ".BMP", ".INI"};
    for (int i = 0; i < kFileRecords; ++i) {
        uint8_t *record = &images[static_cast<size_t>(i) * kFileRecordSize];
        // 12 x 300 x 8 = 28,800 different names are possible, so 65,535 records must repeat some.
        // With 60 x 50 = 3,000 directories, a repeated name mostly lands in a different one.
        std::snprintf(reinterpret_cast<char *>(record), 128, "%s%u%s", stems[gen() % 12],
                      static_cast<unsigned>(gen() % 300), exts[gen() % 8]);
        std::snprintf(reinterpret_cast<char *>(record + 128), 256, "\\PROJECTS\\P%u\\SRC\\M%u\\",
                      static_cast<unsigned>(gen() % 60), static_cast<unsigned>(gen() % 50));
        int32_t size = static_cast<int32_t>(gen() % 100000);
        // 438 is the offset of st_size: 424 + 14. memcpy is used because that address need not be
        // aligned for an int32_t.
        std::memcpy(record + 438, &size, 4);
    }
    return images;
}

inline TableInfo *filled_file_table(int32_t client, const char *name, unsigned seed) {
    // The records stay in generation order; a caller that wants to search must sort the table
    // first.
    TableInfo *t = define_file_table(client, name);
    std::vector<uint8_t> images = file_records(seed);
    for (int i = 0; i < kFileRecords; ++i)
        TbAddRecord(t, &images[static_cast<size_t>(i) * kFileRecordSize], kFileRecordSize, TB_ADD_LAST);
    return t;
}

}  // namespace bench

#endif
