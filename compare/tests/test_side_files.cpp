// Sides kept as file lists: a side beyond the table limit compares, is
// searched and is reported as a table side is, byte for byte where a table
// could hold it, and results name files past the 65,535th by position.
#include "compare/compare.h"
#include "compare/date_search.h"
#include "compare/duplicates.h"
#include "compare/report.h"
#include "compare/side_files.h"
#include "result_fixture.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;
namespace fs = std::filesystem;

// Every record of a table, byte for byte.
std::string table_bytes(const char *name) {
    TableInfo *table = GetTableInfo(kListCursor, name);
    std::string bytes;
    for (uint32_t n = 1; table && n <= TbGetNbRecs(table); ++n)
        bytes.append(static_cast<const char *>(TbGetRecordAddress(table, static_cast<uint16_t>(n))),
                     table->recordSize);
    return bytes;
}

// The table's records moved into a list, the table closed, as the dialogs
// keep a side beyond the table limit.
std::unique_ptr<FileList> into_list(const char *name) {
    auto list = std::make_unique<FileList>();
    table_into_list(GetTableInfo(kListCursor, name), *list);
    CloseTable(kListCursor, name);
    return list;
}

class SideFilesTest : public TablesTest {};

TEST(ResultFiles, PositionsPastTheTableLimitGoBesideTheCode) {
    const struct {
        uint32_t master, slave;
        uint16_t rec_master, rec_slave;
        bool tail_empty;
    } cases[] = {
        {5, 7, 5, 7, true},
        {0, 65535, 0, 65535, true},
        {70000, 0, 0, 0, false},
        {3, 65536, 3, 0, false},
    };
    for (const auto &c : cases) {
        ResultRecord result = blank_result();
        set_result_files(result, c.master, c.slave);
        EXPECT_EQ(result.wRecMaster, c.rec_master);
        EXPECT_EQ(result.wRecSlave, c.rec_slave);
        const char zeros[8] = {};
        EXPECT_EQ(std::memcmp(result.szDiff + 8, zeros, 8) == 0, c.tail_empty) << c.master << " " << c.slave;
        EXPECT_STREQ(result.szDiff, kNoDifference);
        const ResultFiles files = result_files(result);
        EXPECT_EQ(files.master, c.master);
        EXPECT_EQ(files.slave, c.slave);
    }
    // A code that runs on into those bytes is a caller's text, not positions.
    ResultRecord odd = blank_result();
    std::memset(odd.szDiff, 'R', sizeof odd.szDiff);
    odd.wRecMaster = 4;
    set_result_files(odd, 70000, 1);
    EXPECT_EQ(std::string(odd.szDiff, sizeof odd.szDiff), std::string(16, 'R'));
    EXPECT_EQ(result_files(odd).master, 0u) << "the record fields: 70,000 has none";
    EXPECT_EQ(result_files(odd).slave, 1u);
}

const std::vector<File> kMaster = {{"A.TXT", "\\D\\", 1000, 10},   {"B.TXT", "\\D\\", 1000, 10},
                                   {"C.TXT", "\\D\\", 1000, 10, 4}, {"c.txt", "\\D\\", 1000, 10, 5},
                                   {"GONE.TXT", "\\E\\"},           {"A.TXT", "\\E\\", 900}};
const std::vector<File> kSlave = {{"A.TXT", "\\D\\", 1000, 11},   {"B.TXT", "\\D\\", 2000, 10},
                                  {"C.TXT", "\\D\\", 1000, 10, 5}, {"C.TXT", "\\D\\", 1000, 10, 4},
                                  {"NEW.TXT", "\\E\\"},            {"A.TXT", "\\E\\", 900}};

// Each side as a table or a list: the same findings, the same records,
// and a slave table left with the marks the compare of tables leaves (its
// old marks cleared, code and all: the compare runs twice).
TEST_F(SideFilesTest, AListSideComparesAsATableSideDoes) {
    auto compare_once = [](bool master_list, bool slave_list, uint32_t key_fields) {
        file_table("MASTER", kMaster);
        file_table("SLAVE", kSlave);
        std::unique_ptr<FileList> m = master_list ? into_list("MASTER") : nullptr;
        std::unique_ptr<FileList> s = slave_list ? into_list("SLAVE") : nullptr;
        CompareRequest request;
        request.key_fields = static_cast<int32_t>(key_fields);
        request.master_list = m.get();
        request.slave_list = s.get();
        uint32_t not_listed = 9, paired = 0;
        EXPECT_EQ(run_compare(request), kMaster.size());
        EXPECT_EQ(run_compare(request, &not_listed, &paired), kMaster.size());
        EXPECT_EQ(not_listed, 0u);
        return table_bytes("OUTPUT") + "|" + std::to_string(paired) + "|" + table_bytes("SLAVE");
    };
    for (uint32_t key_fields : {1u, 2u}) {
        const std::string tables = compare_once(false, false, key_fields);
        EXPECT_NE(tables.find("NEW.TXT"), std::string::npos);
        EXPECT_EQ(compare_once(true, false, key_fields), tables) << "master a list, key fields " << key_fields;
        const std::string output_and_paired = tables.substr(0, tables.rfind('|') + 1);
        EXPECT_EQ(compare_once(false, true, key_fields), output_and_paired) << "slave a list";
        EXPECT_EQ(compare_once(true, true, key_fields), output_and_paired) << "both lists";
    }
}

// 70,000 files a side: the findings past the table's record numbers name
// their files by position, the zoom's and the report's sides find them,
// and a result table that is full counts the rest.
TEST_F(SideFilesTest, FindingsPastTheTableLimitNameTheirFiles) {
    constexpr uint32_t kFiles = 70000;
    FileList master, slave;
    for (uint32_t n = 0; n < kFiles; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05u.TXT", static_cast<unsigned>(n));
        FileRecord record = file_record({name, "\\D\\", 1000, 10});
        master.add(record);
        if (n == 69995) continue;  // removed
        if (n == 69990) set_file_size(record, 11);
        slave.add(record);
    }
    slave.add(file_record({"ZZ.NEW", "\\D\\"}));
    master.sort();
    slave.sort();
    CompareRequest request;
    request.master_list = &master;
    request.slave_list = &slave;
    EXPECT_EQ(run_compare(request), kFiles);
    TableInfo *output = GetTableInfo(kListCursor, kOutputTable);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(TbGetNbRecs(output), 3);
    const struct {
        const char *line;
        uint32_t master, slave;
    } expected[] = {{"--S--- \\D\\F69990.TXT m=0 s=0", 69991, 69991},
                    {"---R-- \\D\\F69995.TXT m=0 s=0", 69996, 0},
                    {"---N-- \\D\\ZZ.NEW m=0 s=0", 0, 70000}};
    for (uint16_t n = 1; n <= 3; ++n) {
        const ResultRecord &result = *result_record_at(output, n);
        EXPECT_EQ(describe(result), expected[n - 1].line);
        EXPECT_EQ(result_files(result).master, expected[n - 1].master);
        EXPECT_EQ(result_files(result).slave, expected[n - 1].slave);
    }

    DisplayedResults shown;
    shown.displayed = kOutputTable;
    shown.master_list = &master;
    shown.slave_list = &slave;
    FileRecord file;
    ASSERT_TRUE(shown.slave_files().file_at(70000, file));
    EXPECT_STREQ(file.szFileName, "ZZ.NEW");
    test_tree::TempTree tree;
    const fs::path path = tree.root() / "R.TXT";
    ASSERT_EQ(write_report(path.string().c_str(), shown, "Sat Feb  3 04:05:06 2024"), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("--S---\t\\D\\F69990.TXT\r\nMaster :Size :10\t"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nSlave :Size :11\t"), std::string::npos);
    EXPECT_NE(report.find("---N--\t\\D\\ZZ.NEW\r\nSlave :Size :10\t"), std::string::npos);

    // Every master file removed: 70,000 findings and one new file, for a
    // table of 65,535.
    FileList other;
    other.add(file_record({"OTHER.TXT", "\\X\\"}));
    request.slave_list = &other;
    uint32_t not_listed = 0;
    EXPECT_EQ(run_compare(request, &not_listed), kFiles);
    EXPECT_EQ(GetNbRecs(kListCursor, kOutputTable), kTableRecordLimit);
    EXPECT_EQ(not_listed, kFiles + 1 - kTableRecordLimit);
}

// The duplicate and date searches over a list give the table's results;
// past the limit their hits name the files by position.
TEST_F(SideFilesTest, SearchesOverAListMatchTheTable) {
    constexpr uint32_t kLater = 1500000000;  // 2017, after the date searched for
    const std::vector<File> files = {{"P.TXT", "\\A\\", kLater, 1, 1}, {"p.txt", "\\B\\", kLater, 1, 1},
                                     {"Q.TXT", "\\A\\", kLater, 1, 2}, {"Q.TXT", "\\B\\", kLater, 1, 3},
                                     {"R.TXT", "\\A\\", kLater}};
    EnteredDate date;
    date.day = 1, date.month = 1, date.year = 2000;
    for (bool crc_wanted : {false, true}) {
        std::string results[2];
        for (bool as_list : {false, true}) {
            file_table("MASTER", files);
            std::unique_ptr<FileList> list = as_list ? into_list("MASTER") : nullptr;
            DuplicateRequest request;
            request.crc_wanted = crc_wanted;
            request.master_list = list.get();
            EXPECT_EQ(run_duplicate_search(request), files.size());
            results[as_list] = table_bytes("OUTPUT");
            EXPECT_EQ(search_dates(kListCursor, date, StampKind::Modified, kAfterDate, 100, list.get()).hits, 5u);
            results[as_list] += "|" + table_bytes("OUTPUT");
        }
        EXPECT_EQ(results[1], results[0]) << "CRCs wanted " << crc_wanted;
    }

    FileList many;
    for (uint32_t n = 0; n < 70000; ++n) many.add(file_record({"SAME.TXT", ("\\" + std::to_string(100000 + n) + "\\").c_str(), kLater}));
    many.sort();
    DuplicateRequest request;
    request.master_list = &many;
    uint32_t not_listed = 0;
    EXPECT_EQ(run_duplicate_search(request, &not_listed), 70000u);
    EXPECT_EQ(not_listed, 70000u - kTableRecordLimit);
    const DateSearchOutcome dates = search_dates(kListCursor, date, StampKind::Modified, kAfterDate, 100, &many);
    EXPECT_EQ(dates.searched, 70000u);
    EXPECT_EQ(dates.hits, kTableRecordLimit);
    EXPECT_EQ(dates.not_listed, 70000u - kTableRecordLimit);
    const ResultRecord &last = *result_record_at(GetTableInfo(kListCursor, kOutputTable), kTableRecordLimit);
    EXPECT_EQ(result_files(last).master, kTableRecordLimit);
}

}  // namespace
}  // namespace compare
