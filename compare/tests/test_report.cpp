// The text report of the displayed results, byte for byte, and its failures.
#include "compare/record_text.h"
#include "compare/report.h"
#include "platform/platform.h"
#include "platform/test_seams.h"
#include "result_fixture.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;
namespace fs = std::filesystem;

// The header() text below spells out this same date, so the two must change together.
const char kDate[] = "Sat Feb  3 04:05:06 2024";

// The header as the report's format gives it, for a count.
std::string header(const std::string &count) {
    // The date line ends in \n\r\n while the others end in \r\n; the comparison is byte for byte,
    // so this mix must be kept.
    return "Number of selected result :" + count + "\t Sat Feb  3 04:05:06 2024\n\r\n"
           "-T---- Time diff.\r\n"
           "--S--- Size diff.\r\n"
           "---R-- Removed\r\n"
           "---N-- New\r\n"
           "----D- Duplicate file\r\n"
           "-----C CRC diff.\r\n"
           "\r\n";
}

// Expected dates come from file_date_text, so the report tests check where a date stands, not how
// it reads.
std::string date(int32_t seconds) { return file_date_text(seconds); }

class ReportTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        path = (directory / "REPORT.TXT").string();
    }
    // The write failure and the observer are set outside the fixture object, so they would outlast
    // it; clearing them here covers a test that an ASSERT ends early.
    void TearDown() override {
        platform::fail_write_after(0);
        platform::observe_writes(nullptr);
        TablesTest::TearDown();
    }
    // Read in binary so that \r\n reaches the comparison unchanged. A file that cannot be opened
    // reads as an empty string.
    std::string written() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int32_t write() { return write_report(path.c_str(), DisplayedResults{}, kDate); }
    test_tree::TempTree tree;
    // Initialised from tree, so tree has to be declared before it.
    fs::path directory = tree.root();
    std::string path;
};

TEST_F(ReportTest, EmptyDisplayIsTheHeaderAlone) {
    result_table("DISPDIF");
    // The older content is longer than the new report, so any tail left behind would show up in
    // the comparison. The stream is a temporary and is closed before write() runs.
    std::ofstream(path, std::ios::binary) << "an older file, longer than the header will be ....................."
                                             "..................................................................."
                                             "..................................................................."
                                             "...................................................................";
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(written(), header("0"));
}

TEST_F(ReportTest, FullDisplayWithMasterAndSlaveLines) {
    // Each row is name, directory, modification time, size and CRC. A CRC of 0 is reported as "not
    // read", and a negative one keeps its sign.
    file_table("MASTER", {{"CHANGED.TXT", "\\A\\", 1000000000, 10, 5}, {"GONE.TXT", "\\A\\", 1100000000, 20, -7}});
    // Sizes of 2 GiB and more, and beyond 32 bits, are written whole.
    file_table("SLAVE", {{"CHANGED.TXT", "\\A\\", 1200000000, 3221225472u, 0},
                         {"FRESH.TXT", "\\B\\", 1300000000, (5ull << 30) + 40, 123}});
    TableInfo *displayed = result_table("DISPDIF");
    // The last two arguments are the record numbers in MASTER and SLAVE, counted from 1; 0 means
    // that side has no record and gets no line.
    add_result(displayed, result_record("CHANGED.TXT", "\\A\\", "-TS---", 1, 1));
    add_result(displayed, result_record("GONE.TXT", "\\A\\", "---R--", 2, 0));
    add_result(displayed, result_record("FRESH.TXT", "\\B\\", "---N--", 0, 2));
    // MASTER holds two records, so number 9 finds nothing: the result's own line is written
    // without a Master line.
    add_result(displayed, result_record("DUP.TXT", "\\C\\", "----D-", 9, 0));  // no master record 9

    ASSERT_EQ(write(), 0);
    EXPECT_EQ(written(),
              header("4") +
                  "-TS---\t\\A\\CHANGED.TXT\r\n"
                  "Master :Size :10\tDate :" + date(1000000000) + "\tCRC :5\r\n"
                  "Slave :Size :3221225472\tDate :" + date(1200000000) + "\tCRC :not read\r\n"
                  "---R--\t\\A\\GONE.TXT\r\n"
                  "Master :Size :20\tDate :" + date(1100000000) + "\tCRC :-7\r\n"
                  "---N--\t\\B\\FRESH.TXT\r\n"
                  "Slave :Size :5368709160\tDate :" + date(1300000000) + "\tCRC :123\r\n"
                  "----D-\t\\C\\DUP.TXT\r\n");
    EXPECT_EQ(date(1000000000).size(), 24u);
}

// A table loaded from a file may fill a text field to its full width with no
// ending zero: the report takes the field's width and no more.
TEST_F(ReportTest, FieldsAtTheirFullWidthStayBounded) {
    file_table("MASTER", {{"X", "\\", 0, 1, 2}});
    // Master record 1 is the ordinary "X" record, so only the result's own three text fields are
    // filled to the brim.
    ResultRecord wide = result_record("", "", "", 1, 0);
    std::memset(wide.szFileName, 'N', sizeof wide.szFileName);
    std::memset(wide.szPath, 'P', sizeof wide.szPath);
    std::memset(wide.szDiff, 'R', sizeof wide.szDiff);
    add_result(result_table("DISPDIF"), wide);
    ASSERT_EQ(write(), 0);
    // Reading past a field would pull in bytes of its neighbour; the distinct letters R, P and N
    // make the exact widths of 16, 256 and 128 visible.
    EXPECT_EQ(written(), header("1") + std::string(16, 'R') + "\t" + std::string(256, 'P') +
                             std::string(128, 'N') + "\r\nMaster :Size :1\tDate :" + date(0) + "\tCRC :2\r\n");
}

// Each line takes 217 to 220 bytes, about 659,000 in all, so text lost or repeated between blocks
// would break the comparison.
TEST_F(ReportTest, LargeReportIsWrittenWhole) {
    TableInfo *displayed = result_table("DISPDIF");
    std::string expected = header("3000");
    const std::string directory_part = "\\" + std::string(200, 'D') + "\\";
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "F" + std::to_string(i) + ".TXT";
        add_result(displayed, result_record(name.c_str(), directory_part.c_str(), "---N--", 0, 0));
        expected += "---N--\t" + directory_part + name + "\r\n";
    }
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(written(), expected);
}

TEST_F(ReportTest, FailuresAreReported) {
    EXPECT_NE(write(), 0) << "no displayed table";
    EXPECT_FALSE(fs::exists(path)) << "nothing is created then";

    result_table("DISPDIF");
    EXPECT_NE(write_report((directory / "missing" / "R.TXT").string().c_str(), DisplayedResults{}, kDate), 0);

    // The argument is the number of the write that fails, counted from 1; 0 turns the failure off.
    platform::fail_write_after(1);
    EXPECT_NE(write(), 0) << "the only write fails";

    // A report of several blocks whose second write fails.
    TableInfo *displayed = GetTableInfo(kListCursor, "DISPDIF");
    const std::string directory_part = "\\" + std::string(250, 'D') + "\\";
    // Each line is 266 bytes, so the 1000 lines come to 266,000 bytes, enough for a second write
    // to happen.
    for (int i = 0; i < 1000; ++i) add_result(displayed, result_record("F.TXT", directory_part.c_str(), "---N--", 0, 0));
    platform::fail_write_after(2);
    EXPECT_NE(write(), 0);
    platform::fail_write_after(0);
    // The same table now reports without error, so the earlier failures left nothing behind that
    // blocks a later report.
    EXPECT_EQ(write(), 0);
}

// The files in a directory, by name.
std::vector<std::string> names_in(const fs::path &directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

uint32_t writes_seen = 0;
// The size passed in is ignored; the number of calls becomes the upper bound of the failure loop
// below.
void count_write(uint32_t) { ++writes_seen; }

// A report that fails at any of its writes, or is given up before it is
// finished, leaves the older report byte for byte and no temporary file.
TEST_F(ReportTest, FailedReportKeepsTheOlderOne) {
    TableInfo *displayed = result_table("DISPDIF");
    const std::string directory_part = "\\" + std::string(250, 'D') + "\\";
    for (int i = 0; i < 600; ++i) add_result(displayed, result_record("F.TXT", directory_part.c_str(), "---N--", 0, 0));
    platform::observe_writes(count_write);
    // A first run that succeeds tells how many writes this report takes, so that each of them can
    // then be made to fail in turn.
    const int32_t counted = write();
    platform::observe_writes(nullptr);
    ASSERT_EQ(counted, 0);
    ASSERT_GE(writes_seen, 3u) << "the report is written in several blocks";

    const std::string older = "the older report\r\n";
    for (uint32_t k = 1; k <= writes_seen; ++k) {
        // Put back on each pass, since the counting run has already replaced the file with a full
        // report.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
        platform::fail_write_after(static_cast<int>(k));
        EXPECT_NE(write(), 0) << "write " << k << " fails";
        platform::fail_write_after(0);
        // Compared inside EXPECT_TRUE, so a mismatch does not print the whole report.
        EXPECT_TRUE(written() == older) << "write " << k << " fails";
        EXPECT_EQ(names_in(directory), std::vector<std::string>{"REPORT.TXT"}) << "write " << k << " fails";
    }
    {
        // The writer is destroyed at the closing brace without being finished, and that alone must
        // drop the 100,000 bytes added and its temporary file.
        ReportWriter given_up(path.c_str());
        ASSERT_TRUE(given_up.is_open());
        given_up.add(std::string(100000, 'x'));
    }
    EXPECT_TRUE(written() == older) << "a report given up";
    EXPECT_EQ(names_in(directory), std::vector<std::string>{"REPORT.TXT"});

    // A temporary name already taken is passed over, and left alone.
    std::ofstream((directory / "REPORT.TXT.~00").string(), std::ios::binary) << "not ours";
    ASSERT_EQ(write(), 0);
    EXPECT_EQ(names_in(directory), (std::vector<std::string>{"REPORT.TXT", "REPORT.TXT.~00"}));
    // rfind with position 0 can match only at the start, so this is a prefix test: the new report,
    // with its 600 results, has replaced the older one.
    EXPECT_EQ(written().rfind("Number of selected result :600\t", 0), 0u);
}

TEST(ZoomText, OneFileWithItsDates) {
    FileRecord r = testing_fixture::file_record({"A.TXT", "\\D\\", 1000000000, (6ull << 30) + 1234, -5});
    // The fixture's time is the modification date. The creation and access times are given
    // different values, so that swapped dates would show.
    r.ctime = 900000000;
    r.atime = 1100000000;
    EXPECT_EQ(zoom_file_text(r), "Path :\\D\\\r\nFile :A.TXT\r\nSize :6442452178\r\nCreation      date :" + date(900000000) +
                                     "\r\nModification date :" + date(1000000000) +
                                     "\r\nLast access date :" + date(1100000000) + "\r\nCRC :-5");
    std::memset(r.szPath, 'P', sizeof r.szPath);
    std::memset(r.szFileName, 'N', sizeof r.szFileName);
    const std::string text = zoom_file_text(r);
    // 6 is the length of "Path :" and 8 that of "\r\nFile :" with its line end, so the first 398
    // characters cover both fields at full width, with no ending zero in either.
    EXPECT_EQ(text.substr(0, 6 + 256 + 8 + 128), "Path :" + std::string(256, 'P') + "\r\nFile :" + std::string(128, 'N'));
}

}  // namespace
}  // namespace compare
