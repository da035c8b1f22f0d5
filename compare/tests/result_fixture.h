// Small file and result tables built in memory for the tests of the
// compare, the duplicate search, the result display and the report.
#ifndef COMPARE_TESTS_RESULT_FIXTURE_H
#define COMPARE_TESTS_RESULT_FIXTURE_H

#include "compare/file_tables.h"
#include "compare/record_text.h"
#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace compare {
namespace testing_fixture {

// One file of a list: what the compare and the duplicate search look at.
struct File {
    const char *name;
    const char *path;
    uint32_t mtime = 1000;
    uint64_t size = 10;
    int32_t crc = 0;
};

inline FileRecord file_record(const File &f) {
    FileRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szFileName, sizeof r.szFileName, "%s", f.name);
    std::snprintf(r.szPath, sizeof r.szPath, "%s", f.path);
    r.mtime = f.mtime;
    set_file_size(r, f.size);
    r.crc = f.crc;
    return r;
}

// A file table as a scan leaves it: defined, filled, sorted on name and path.
inline TableInfo *file_table(const char *name, const std::vector<File> &files, bool sort = true) {
    TableSizes sizes;
    CloseTable(kListCursor, name);
    define_file_table(kListCursor, name, sizes);
    for (const File &f : files) {
        FileRecord r = file_record(f);
        AddRecord(kListCursor, name, &r, sizeof r, TB_ADD_LAST);
    }
    if (sort) SortTable(kListCursor, name, TB_SORT_ASC, 2);
    return GetTableInfo(kListCursor, name);
}

inline TableInfo *result_table(const char *name) {
    CloseTable(kListCursor, name);
    define_result_table(kListCursor, name, 10, 10);
    return GetTableInfo(kListCursor, name);
}

inline ResultRecord result_record(const char *name, const char *path, const char *code, uint16_t master,
                                  uint16_t slave) {
    ResultRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szFileName, sizeof r.szFileName, "%s", name);
    std::snprintf(r.szPath, sizeof r.szPath, "%s", path);
    std::snprintf(r.szDiff, sizeof r.szDiff, "%s", code);
    r.wRecMaster = master;
    r.wRecSlave = slave;
    return r;
}

inline void add_result(TableInfo *table, const ResultRecord &r) {
    TbAddRecord(table, &r, sizeof r, TB_ADD_LAST);
}

// A result record in one line to compare: "CODE PATHNAME m=I s=J".
inline std::string describe(const ResultRecord &r) {
    const uint16_t master = r.wRecMaster, slave = r.wRecSlave;
    return field_text(r.szDiff, sizeof r.szDiff) + " " + field_text(r.szPath, sizeof r.szPath) +
           field_text(r.szFileName, sizeof r.szFileName) + " m=" + std::to_string(master) +
           " s=" + std::to_string(slave);
}

inline std::vector<std::string> results_of(const char *table_name) {
    std::vector<std::string> out;
    TableInfo *t = GetTableInfo(kListCursor, table_name);
    for (uint32_t i = 1; t && i <= TbGetNbRecs(t); ++i)
        out.push_back(describe(*result_record_at(t, static_cast<uint16_t>(i))));
    return out;
}

// Every test starts and ends without tables.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { AllClientDone(); }
    void TearDown() override { AllClientDone(); }
};

}  // namespace testing_fixture
}  // namespace compare

#endif
