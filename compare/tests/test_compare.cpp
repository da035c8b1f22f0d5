// The compare of master against slave on small tables: what is paired, what
// is reported and with which code, the slave marks, and the timing box.
#include "compare/compare.h"
#include "compare/file_list.h"
#include "compare/timing.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;
using Lines = std::vector<std::string>;

// Checks the compare by building small inputs, running it and matching each finding, turned into a
// line of text by describe, against the lines expected. One set of cases drives both the table
// compare and the list compare, so a case added to it has to hold for both. The table tests share
// one cursor and the names MASTER, SLAVE and OUTPUT; building a table closes the earlier one of
// that name, which keeps one case out of the next. Further tests cover time tolerance, inputs and
// results too large for a table, marks left by an earlier compare, and the timing text.
struct CompareCase {
    const char *what;
    int32_t key_fields;
    std::vector<File> master, slave;
    Lines expected;  // the output table, in order
};

const CompareCase kCases[] = {
    {"name only pairs the first slave file of a name; the others are new", 1,
     {{"A.TXT", "\\X\\"}},
     {{"A.TXT", "\\B\\"}, {"A.TXT", "\\A\\"}},
     {"---N-- \\B\\A.TXT m=0 s=2"}},
    {"name only pairs a file moved to another directory", 1,
     {{"A.TXT", "\\X\\"}}, {{"A.TXT", "\\Y\\"}}, {}},
    {"name and path report a moved file as removed and new", 2,
     {{"F.TXT", "\\OLD\\"}}, {{"F.TXT", "\\NEW\\"}},
     {"---R-- \\OLD\\F.TXT m=1 s=0", "---N-- \\NEW\\F.TXT m=0 s=1"}},
    {"full against relative paths pairs nothing", 2,
     {{"A.TXT", "\\ROOT\\SUB\\"}, {"B.TXT", "\\ROOT\\"}},
     {{"A.TXT", "\\SUB\\"}, {"B.TXT", "\\"}},
     {"---R-- \\ROOT\\SUB\\A.TXT m=1 s=0", "---R-- \\ROOT\\B.TXT m=2 s=0", "---N-- \\SUB\\A.TXT m=0 s=1",
      "---N-- \\B.TXT m=0 s=2"}},
    {"time and size differing give one record", 2,
     {{"A.TXT", "\\D\\", 1000, 10}}, {{"A.TXT", "\\D\\", 2000, 20}},
     {"-TS--- \\D\\A.TXT m=1 s=1"}},
    {"time, size and CRC", 2,
     {{"A.TXT", "\\D\\", 1000, 10, 5}}, {{"A.TXT", "\\D\\", 2000, 20, 6}},
     {"-TS--C \\D\\A.TXT m=1 s=1"}},
    {"a CRC one side never read is unknown, not different", 2,
     {{"A.TXT", "\\D\\", 1000, 10, 77}, {"B.TXT", "\\D\\", 1000, 10, 0}},
     {{"A.TXT", "\\D\\"}, {"B.TXT", "\\D\\", 1000, 10, 78}},
     {}},
    {"CRCs read on both sides are compared, empty files' too", 2,
     {{"A.TXT", "\\D\\", 1000, 10, 77}, {"E.TXT", "\\D\\", 1000, 0, 0}},
     {{"A.TXT", "\\D\\", 1000, 10, 78}, {"E.TXT", "\\D\\", 1000, 0, 0}},
     {"-----C \\D\\A.TXT m=1 s=1"}},
    {"files differing in case pair exactly against a side without CRCs", 2,
     {{"A.TXT", "\\D\\", 1000, 10, 5}, {"A.TXT", "\\D\\", 1000, 20, 6}},
     {{"A.TXT", "\\D\\", 1000, 20}, {"A.TXT", "\\D\\", 1000, 10}},
     {}},
    {"time alone", 2,
     {{"A.TXT", "\\D\\", 1000}, {"B.TXT", "\\D\\", 1000}},
     {{"A.TXT", "\\D\\", 1000}, {"B.TXT", "\\D\\", 1001}},
     {"-T---- \\D\\B.TXT m=2 s=2"}},
    {"sizes are compared in 64 bits", 2,
     {{"A.TXT", "\\D\\", 1000, 4ull << 30}, {"B.TXT", "\\D\\", 1000, 5ull << 30}, {"C.TXT", "\\D\\", 1000, 6ull << 30}},
     {{"A.TXT", "\\D\\", 1000, 0}, {"B.TXT", "\\D\\", 1000, 1ull << 30}, {"C.TXT", "\\D\\", 1000, 6ull << 30}},
     {"--S--- \\D\\A.TXT m=1 s=1", "--S--- \\D\\B.TXT m=2 s=2"}},
    {"equal keys (names differing in case) pair exactly matching files first", 2,
     {{"A.TXT", "\\D\\", 1000, 1}, {"A.TXT", "\\D\\", 1000, 2}, {"A.TXT", "\\D\\", 1000, 3}},
     {{"A.TXT", "\\D\\", 1000, 3}, {"A.TXT", "\\D\\", 1000, 1}, {"A.TXT", "\\D\\", 1000, 2}},
     {}},
    {"name only pairs the same files in several directories with each other", 1,
     {{"A.TXT", "\\X\\", 1000, 1}, {"A.TXT", "\\Y\\", 1000, 2}},
     {{"A.TXT", "\\X\\", 1000, 1}, {"A.TXT", "\\Y\\", 1000, 2}},
     {}},
    {"name only: once every file of a name is taken, the first pairs again", 1,
     {{"A.TXT", "\\X\\", 1000, 1}, {"A.TXT", "\\Y\\", 1000, 2}},
     {{"A.TXT", "\\Z\\", 1000, 2}},
     {"--S--- \\X\\A.TXT m=1 s=1"}},
    {"equal tables give nothing", 2,
     {{"A.TXT", "\\D\\"}, {"B.TXT", "\\E\\"}}, {{"A.TXT", "\\D\\"}, {"B.TXT", "\\E\\"}}, {}},
};

class CompareTablesTest : public TablesTest {};

TEST_F(CompareTablesTest, FindingsTableOfCases) {
    for (const CompareCase &c : kCases) {
        SCOPED_TRACE(c.what);
        TableInfo *master = file_table("MASTER", c.master);
        TableInfo *slave = file_table("SLAVE", c.slave);
        // Defined afresh for each case, so that findings of the case before are not read back as
        // this one's.
        TableInfo *output = result_table("OUTPUT");
        uint32_t paired = 0;
        EXPECT_EQ(CompareTables(master, slave, output, c.key_fields, nullptr, &paired), c.master.size());
        EXPECT_EQ(results_of("OUTPUT"), c.expected);
        // Every master file found a partner but those reported removed.
        const size_t removed = std::count_if(c.expected.begin(), c.expected.end(),
                                             [](const std::string &line) { return line.rfind("---R--", 0) == 0; });
        // Master files are counted here, not slave files used up: in the case where the first file
        // pairs again, two master files share one slave file and the count is still 2. For the
        // moved file compared on name and path it is 1 - 1 = 0.
        EXPECT_EQ(paired, c.master.size() - removed);
    }
}

TEST(TimeTolerance, TimesWithinTheWindowOrAnHourApartAreEqual) {
    const struct {
        uint32_t a, b, window;
        bool ignore_dst, equal;
    } cases[] = {
        {1000, 1000, 0, false, true},
        {1000, 1001, 0, false, false},       // the default is exact
        {1000, 1002, 2, false, true},        // a FAT copy's 2-second step
        {1002, 1000, 2, false, true},
        {1000, 1003, 2, false, false},
        {1000, 4600, 0, false, false},
        {1000, 4600, 0, true, true},         // exactly an hour later
        {4600, 1000, 0, true, true},         // or earlier
        {1000, 4601, 0, true, false},
        {1000, 4602, 2, true, true},         // an hour, give or take the window
        {1000, 4598, 2, true, true},
        {1000, 4603, 2, true, false},
        {0, UINT32_MAX, 0, true, false},     // 2106 against 1970: no overflow
        {4000000000u, 4000003600u, 0, true, true},  // past 2038
    };
    // Each row is tried in the order given only, so the rows with the later time first are what
    // check that direction. With a window of 2 and DST ignored, 1000 and 4602 are 3,602 seconds
    // apart, within 3,600 plus 2; 4603 makes it 3,603, one too many.
    for (const auto &c : cases)
        EXPECT_EQ(times_equal(c.a, c.b, TimeTolerance{c.window, c.ignore_dst}), c.equal)
            << c.a << " " << c.b << " window " << c.window << (c.ignore_dst ? " ignoring DST" : "");
}

// Pairs within the tolerance are equal in time, and pair as exact matches
// among files whose names differ only in case.
TEST_F(CompareTablesTest, ATimeToleranceMakesNearTimesEqual) {
    // Against the slave below, the times differ by 2 seconds for A, 3,601 for B and 5 for C, whose
    // size differs as well. A window of 2 therefore settles A, ignoring DST also settles B (an
    // hour and 1 second), and a window of 5 takes the T from C but leaves its S.
    TableInfo *master = file_table("MASTER", {{"A.TXT", "\\D\\", 1000}, {"B.TXT", "\\D\\", 1000}, {"C.TXT", "\\D\\", 1000, 10}});
    TableInfo *slave = file_table("SLAVE", {{"A.TXT", "\\D\\", 1002}, {"B.TXT", "\\D\\", 4601}, {"C.TXT", "\\D\\", 1005, 11}});
    const struct {
        TimeTolerance tolerance;
        Lines expected;
    } cases[] = {
        {{}, {"-T---- \\D\\A.TXT m=1 s=1", "-T---- \\D\\B.TXT m=2 s=2", "-TS--- \\D\\C.TXT m=3 s=3"}},
        {{2, false}, {"-T---- \\D\\B.TXT m=2 s=2", "-TS--- \\D\\C.TXT m=3 s=3"}},
        {{2, true}, {"-TS--- \\D\\C.TXT m=3 s=3"}},
        {{5, false}, {"-T---- \\D\\B.TXT m=2 s=2", "--S--- \\D\\C.TXT m=3 s=3"}},
    };
    for (const auto &c : cases) {
        // Only the output is new on each pass. The slave table is used again with the marks of the
        // pass before, so the later rows also depend on the compare clearing them.
        TableInfo *output = result_table("OUTPUT");
        CompareTables(master, slave, output, 2, nullptr, nullptr, c.tolerance);
        EXPECT_EQ(results_of("OUTPUT"), c.expected) << c.tolerance.window << " " << c.tolerance.ignore_dst;
    }
    // Files of one name (paired on the name alone): each pairs with the one
    // within the window, not with the first in order.
    master = file_table("MASTER", {{"A.TXT", "\\D\\", 1000, 1}, {"A.TXT", "\\E\\", 5000, 1}});
    slave = file_table("SLAVE", {{"A.TXT", "\\F\\", 5001, 1}, {"A.TXT", "\\G\\", 1001, 1}});
    CompareTables(master, slave, result_table("OUTPUT"), 1, nullptr, nullptr, TimeTolerance{1, false});
    EXPECT_EQ(results_of("OUTPUT"), Lines{});
    // Without a tolerance no master time equals a slave time, so both master files are reported
    // whichever partner they take.
    CompareTables(master, slave, result_table("OUTPUT"), 1);
    EXPECT_EQ(results_of("OUTPUT").size(), 2u) << "exact: both differ in time";
}

// Sorts the list as file_table sorts its table, so that a file has the same position in both and
// the expected lines of kCases serve for either.
FileList file_list(const std::vector<File> &files) {
    FileList list;
    for (const File &f : files) list.add(file_record(f));
    list.sort();
    return list;
}

// The compare over file lists finds what it finds over tables, in the same
// order, with the positions as record numbers.
TEST(CompareSpans, FileListsGiveTheFindingsOfTables) {
    for (const CompareCase &c : kCases) {
        SCOPED_TRACE(c.what);
        FileList master = file_list(c.master), slave = file_list(c.slave);
        Lines found;
        // The sink gets the positions as separate 32-bit numbers beside the record. They equal the
        // record's own numbers here only because these lists are short; a side without a file
        // gives 0 in both.
        compare_lists(master, slave, c.key_fields, [&](const ResultRecord &r, uint32_t i, uint32_t j) {
            EXPECT_EQ(r.wRecMaster, i);
            EXPECT_EQ(r.wRecSlave, j);
            found.push_back(describe(r));
        });
        EXPECT_EQ(found, c.expected);
    }
}

// Pairs whose CRC one side does not hold are counted, by side, and named
// once with their cause; a side that holds no CRC at all is said to.
TEST(CompareSpans, PairsWithoutACrcOnOneSideAreCountedAndExplained) {
    FileList master = file_list({{"A.TXT", "\\D\\", 1000, 10, 7}, {"B.TXT", "\\D\\", 1000, 10, 0},
                                 {"E.TXT", "\\D\\", 1000, 0, 0}, {"R.TXT", "\\D\\", 1000, 10, 0}});
    FileList slave = file_list({{"A.TXT", "\\D\\", 1000, 10, 0}, {"B.TXT", "\\D\\", 1000, 10, 0},
                                {"E.TXT", "\\D\\", 1000, 0, 0}});
    CrcGaps gaps;
    compare_lists(master, slave, 2, [](const ResultRecord &, uint32_t, uint32_t) {}, TimeTolerance(), &gaps);
    EXPECT_EQ(gaps.pairs, 2u);
    EXPECT_EQ(gaps.unknown, 2u);
    EXPECT_EQ(gaps.master, 1u);
    EXPECT_EQ(gaps.slave, 2u);
    EXPECT_EQ(crc_gap_text(gaps), "2 pairs of files were not compared by content: the slave side holds no CRCs "
                                  "(scanned or saved without them); 1 CRC of the master side is 0 (not read: the "
                                  "file could not be read, or holds nothing but zero bytes)");
    EXPECT_EQ(crc_gap_text(CrcGaps()), "");
}

// Where one side could not read (a directory, a file), the other side's
// files there are neither removed nor new; a directory whose name only
// starts the same is no part of it.
TEST(CompareSpans, FilesWhereTheOtherSideCouldNotReadAreNotRemovedOrNew) {
    FileList master = file_list({{"A.TXT", "\\DEEP\\"}, {"B.TXT", "\\DEEP\\BELOW\\"}, {"C.TXT", "\\DEEPER\\"},
                                 {"F.TXT", "\\"}, {"G.TXT", "\\"}});
    FileList slave = file_list({{"N.TXT", "\\LOST\\"}, {"H.TXT", "\\"}});
    NotRead slave_lost, master_lost;
    slave_lost.add_directory("\\DEEP\\");
    slave_lost.add_file("\\", "F.TXT");
    master_lost.add_directory("\\LOST\\");
    Lines found;
    compare_lists(master, slave, 2, [&](const ResultRecord &r, uint32_t, uint32_t) { found.push_back(describe(r)); },
                  TimeTolerance(), nullptr, NotReadSides{&master_lost, &slave_lost});
    EXPECT_EQ(found, (Lines{"---R-- \\DEEPER\\C.TXT m=3 s=0", "---R-- \\G.TXT m=5 s=0", "---N-- \\H.TXT m=0 s=1"}));
}

// More files than a table holds: every finding, its position past 65,535
// given to the sink (the record's 16-bit numbers are 0 there).
TEST(CompareSpans, ListsOfAnyLengthAreComparedInFull) {
    constexpr uint32_t kFiles = 70000;
    FileList master, slave;
    char name[32];
    // The zero-padded names sort as text in the order of their numbers, so file n stands at
    // position n + 1 of the master list. The name buffer can be reused because file_record copies
    // the text into the record.
    for (uint32_t n = 0; n < kFiles; ++n) {
        std::snprintf(name, sizeof name, "F%06u.TXT", static_cast<unsigned>(n));
        master.add(file_record({name, "\\"}));
        // Leaving one file out and adding NEW.TXT below keeps the slave at 70,000 files, with the
        // new one sorted last.
        if (n == 69000) continue;  // removed
        slave.add(file_record({name, "\\", n == 68000 ? 2000u : 1000u}));
    }
    slave.add(file_record({"NEW.TXT", "\\"}));
    master.sort();
    slave.sort();
    Lines found;
    std::vector<uint32_t> positions;
    EXPECT_EQ(compare_lists(master, slave, 2, [&](const ResultRecord &r, uint32_t i, uint32_t j) {
        found.push_back(describe(r));
        positions.push_back(i);
        positions.push_back(j);
    }), kFiles);
    // Positions this high do not fit the record's 16 bits. Cut down, 68,001 would read as 2,465, a
    // real but wrong record, so 0 stands there and the sink's own arguments carry the position.
    EXPECT_EQ(found, (Lines{"-T---- \\F068000.TXT m=0 s=0", "---R-- \\F069000.TXT m=0 s=0",
                            "---N-- \\NEW.TXT m=0 s=0"}));
    // Pairs of master and slave position, one pair for each finding. File 68000 is at 68,001 on
    // both sides because the file left out of the slave comes after it.
    EXPECT_EQ(positions, (std::vector<uint32_t>{68001, 68001, 69001, 0, 0, 70000}));
}

TEST_F(CompareTablesTest, EverySlaveRecordIsMarkedAndTheNextCompareStartsClean) {
    TableInfo *master = file_table("MASTER", {{"A.TXT", "\\D\\", 1}, {"B.TXT", "\\D\\"}});
    TableInfo *slave = file_table("SLAVE", {{"A.TXT", "\\D\\", 2}, {"C.TXT", "\\D\\"}});
    CompareTables(master, slave, result_table("OUTPUT"), 2);
    const Lines first = results_of("OUTPUT");
    EXPECT_EQ(first, (Lines{"-T---- \\D\\A.TXT m=1 s=1", "---R-- \\D\\B.TXT m=2 s=0",
                            "---N-- \\D\\C.TXT m=0 s=2"}));
    for (uint16_t j = 1; j <= 2; ++j) {
        // The unary plus hands the macro a plain value instead of a reference to the record's
        // field.
        EXPECT_EQ(+file_record_at(slave, j)->wCheck, 1) << j;
        EXPECT_STREQ(file_record_at(slave, j)->szDiff, "") << "a first compare leaves the code alone";
    }

    // The marks of the last compare are cleared first: the new slave file is
    // still new, and every code the clearing touched reads "------".
    CompareTables(master, slave, result_table("OUTPUT"), 2);
    EXPECT_EQ(results_of("OUTPUT"), first);
    // The second compare found both records marked, so their codes were cleared to dashes before
    // the marks were set again. In the first compare no mark was set and the codes stayed empty.
    // marks_into_table follows the same rule, so a change to one needs the other.
    for (uint16_t j = 1; j <= 2; ++j) {
        EXPECT_EQ(+file_record_at(slave, j)->wCheck, 1) << j;
        EXPECT_STREQ(file_record_at(slave, j)->szDiff, "------") << j;
    }
    EXPECT_STREQ(file_record_at(master, 1)->szDiff, "") << "the master table is not changed";
    EXPECT_EQ(+file_record_at(master, 1)->wCheck, 0);
}

// A list file may hold a table sorted on the name alone (another program of
// the engine, or an older list): its directories are in no order within a
// name, so a search on name and directory must not halve in it.
TEST_F(CompareTablesTest, ASlaveSortedOnTheNameAloneIsStillSearchedOnNameAndDirectory) {
    const std::vector<File> files = {{"A.TXT", "\\Z\\"}, {"A.TXT", "\\Y\\"}, {"A.TXT", "\\X\\"}, {"B.TXT", "\\X\\"}};
    TableInfo *master = file_table("MASTER", files);
    TableInfo *slave = file_table("SLAVE", files, false);
    SortTable(kListCursor, "SLAVE", TB_SORT_ASC, 1);
    // Makes sure the slave really is sorted on one field; otherwise the test could pass without
    // trying the case it is for.
    ASSERT_EQ(slave->keyFieldCount, 1);
    EXPECT_EQ(CompareTables(master, slave, result_table("OUTPUT"), 2), files.size());
    EXPECT_TRUE(results_of("OUTPUT").empty()) << "a tree compared with itself";
}

TEST_F(CompareTablesTest, DifferenceBitsAreDistinctAndCombine) {
    TableInfo *master = file_table("MASTER", {{"A.TXT", "\\D\\", 1, 1, 1}, {"B.TXT", "\\D\\", 1, 1, 0},
                                              {"C.TXT", "\\D\\", 1, 1, 0}, {"E.TXT", "\\D\\", 1, 1, 4},
                                              {"F.TXT", "\\D\\", 1, 1, 0}});
    TableInfo *slave = file_table("SLAVE", {{"A.TXT", "\\D\\", 2, 2, 2}, {"B.TXT", "\\D\\", 2, 1, 0},
                                            {"C.TXT", "\\D\\", 1, 2, 0}, {"E.TXT", "\\D\\", 1, 1, 3},
                                            {"N.TXT", "\\D\\"}});
    TableInfo *output = result_table("OUTPUT");
    CompareTables(master, slave, output, 2);
    ASSERT_EQ(TbGetNbRecs(output), 6);
    auto bits = [&](uint16_t i) { return static_cast<unsigned>(result_record_at(output, i)->wDifference); };
    const unsigned time = bits(2), size = bits(3), crc = bits(4), removed = bits(5), added = bits(6);
    EXPECT_EQ(bits(1), time | size | crc);
    const unsigned singles[] = {time, size, crc, removed, added};
    for (unsigned a : singles) {
        EXPECT_EQ(a & (a - 1), 0u) << "one bit each";
        EXPECT_NE(a, 0u);
    }
    EXPECT_EQ(time | size | crc | removed | added, time + size + crc + removed + added) << "distinct";
}

TEST_F(CompareTablesTest, NotAFileTableComparesNothing) {
    TableInfo *slave = file_table("SLAVE", {{"A.TXT", "\\D\\"}});
    // Its record names the very file the slave has, so only the layout of the table can be the
    // reason that nothing is compared.
    TableInfo *not_files = result_table("OTHER");
    add_result(not_files, result_record("A.TXT", "\\D\\", "------", 0, 0));
    EXPECT_EQ(CompareTables(not_files, slave, result_table("OUTPUT"), 2), 0);
    // Looks up the OUTPUT defined for the call above instead of making a new one, so the check
    // that follows covers both calls.
    EXPECT_EQ(CompareTables(nullptr, slave, GetTableInfo(kListCursor, "OUTPUT"), 2), 0);
    EXPECT_TRUE(results_of("OUTPUT").empty());
}

// The worker's part: "OUTPUT" is dropped before the inputs are looked at,
// so an empty input leaves no result (not a stale one, and not an empty one,
// which would read as "no difference").
// The dialogs' compare of two tables, and of a table with a list, leaves
// out what a side's scan could not read as the command line's does.
TEST_F(CompareTablesTest, RunCompareLeavesOutWhatASideCouldNotRead) {
    NotRead slave_lost;
    slave_lost.add_directory("\\DEEP\\");
    for (bool as_list : {false, true}) {
        SCOPED_TRACE(as_list ? "a slave beyond the table limit" : "two tables");
        file_table("MASTER", {{"A.TXT", "\\DEEP\\"}, {"B.TXT", "\\"}});
        FileList slave_list = file_list({{"C.TXT", "\\"}});
        file_table("SLAVE", {{"C.TXT", "\\"}});
        CompareRequest request;
        request.not_read.slave = &slave_lost;
        if (as_list) request.slave_list = &slave_list;
        EXPECT_EQ(run_compare(request), 2u);
        EXPECT_EQ(results_of("OUTPUT"), (Lines{"---R-- \\B.TXT m=2 s=0", "---N-- \\C.TXT m=0 s=1"}));
    }
}

// The worker's part: "OUTPUT" is dropped before the inputs are looked at,
// so an empty input leaves no result (not a stale one, and not an empty one,
// which would read as "no difference").
TEST_F(CompareTablesTest, RunCompareDefinesTheOutputAnewAndNeedsBothInputs) {
    // The first run drops this table, so the pointer must not be used after it; the checks below
    // look OUTPUT up again by name.
    TableInfo *old = result_table("OUTPUT");
    add_result(old, result_record("OLD.TXT", "\\", "---R--", 1, 0));
    CompareRequest request;

    file_table("MASTER", {{"A.TXT", "\\D\\"}, {"B.TXT", "\\D\\"}});
    EXPECT_EQ(run_compare(request), 0) << "no slave table";
    EXPECT_EQ(GetTableInfo(kListCursor, "OUTPUT"), nullptr);

    file_table("SLAVE", {});
    EXPECT_EQ(run_compare(request), 0) << "an empty slave table";
    EXPECT_EQ(GetTableInfo(kListCursor, "OUTPUT"), nullptr);

    file_table("SLAVE", {{"A.TXT", "\\D\\"}, {"B.TXT", "\\D\\"}});
    uint32_t paired = 0;
    // The return value is the number of master files, not of findings. It tells a compare that
    // found no difference (2, with an empty OUTPUT) from one that never ran (0, with no OUTPUT).
    EXPECT_EQ(run_compare(request, nullptr, &paired), 2) << "equal tables: the master count all the same";
    ASSERT_NE(GetTableInfo(kListCursor, "OUTPUT"), nullptr);
    EXPECT_TRUE(results_of("OUTPUT").empty());
    EXPECT_EQ(paired, 2u);

    request.master = "";
    EXPECT_EQ(run_compare(request), 0) << "a missing table name";
}

// The result table holds 65,535 records: what does not fit is counted and
// said, never dropped without a word.
TEST_F(CompareTablesTest, FindingsBeyondAFullResultTableAreCounted) {
    // No name occurs on both sides, so each file is a finding: 65,535 new and 130 removed make
    // 65,665, which is 130 more than the result table holds.
    const uint32_t kSlaveFiles = 65535, kMasterFiles = 130;
    std::vector<FileRecord> slave_files;
    TableSizes sizes;
    sizes.initial = 65535;
    CloseTable(kListCursor, "SLAVE");
    define_file_table(kListCursor, "SLAVE", sizes);
    for (uint32_t n = 0; n < kSlaveFiles; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "S%05u.TXT", n);
        FileRecord r = file_record({name, "\\D\\"});
        ASSERT_EQ(AddRecord(kListCursor, "SLAVE", &r, sizeof r, TB_ADD_LAST), TB_OK);
    }
    std::vector<File> master;
    // Sized before the loop because each File keeps only a pointer to its name. Growing this
    // vector while filling it could move the strings and leave earlier pointers dangling. It must
    // also outlive the last use of the master files below.
    std::vector<std::string> master_names(kMasterFiles);
    for (uint32_t n = 0; n < kMasterFiles; ++n) {
        // Starting at 1000 keeps the numbers at four digits, M1000 to M1129, so text order and
        // number order agree.
        master_names[n] = "M" + std::to_string(1000 + n) + ".TXT";
        master.push_back({master_names[n].c_str(), "\\D\\"});
    }
    file_table("MASTER", master);
    CompareRequest request;
    uint32_t not_listed = 0;
    EXPECT_EQ(run_compare(request, &not_listed), kMasterFiles);
    EXPECT_EQ(GetNbRecs(kListCursor, "OUTPUT"), 65535u);
    EXPECT_EQ(not_listed, kMasterFiles + kSlaveFiles - 65535u);
    EXPECT_EQ(not_listed_text(not_listed), "130 results were not listed: the result list is full");
    EXPECT_EQ(not_listed_text(0), "");

    // Both sides now hold the same files and give no findings, so the 130 left in the counter has
    // to be set back to 0, not added to.
    file_table("SLAVE", master);
    EXPECT_EQ(run_compare(request, &not_listed), kMasterFiles);
    EXPECT_EQ(not_listed, 0u) << "the count is of this compare only";
}

// A Moment is written as seconds, then milliseconds. From {100, 250} to {102, 249} is 1,999
// milliseconds, shown as 1 and 999. An end before its start counts as 0. The text is matched
// exactly, with the comma after the seconds and the \n before the \r.
struct TimingCase {
    Moment start, end;
    const char *text;  // for 3 files
};

TEST(CompareTiming, SecondsAndMillisecondsOfTheBox) {
    const TimingCase cases[] = {
        {{100, 900}, {101, 100}, "0, seconds and 200 milliseconds used to compare\n\r 3 - files."},
        {{100, 0}, {100, 0}, "0, seconds and 0 milliseconds used to compare\n\r 3 - files."},
        {{100, 250}, {102, 249}, "1, seconds and 999 milliseconds used to compare\n\r 3 - files."},
        {{100, 999}, {165, 1}, "64, seconds and 2 milliseconds used to compare\n\r 3 - files."},
        {{101, 100}, {100, 900}, "0, seconds and 0 milliseconds used to compare\n\r 3 - files."},
    };
    for (const TimingCase &c : cases)
        EXPECT_EQ(timing_text(elapsed_milliseconds(c.start, c.end), 3), c.text);
    EXPECT_EQ(timing_text(0, 65535), "0, seconds and 0 milliseconds used to compare\n\r 65535 - files.");
}

}  // namespace
}  // namespace compare
