// The directory scan on temporary trees: what is taken, how records are
// built, the filters, and what is left out.
#include "compare/crc.h"
#include "compare/file_tables.h"
#include "compare/filter_tables.h"
#include "compare/scan.h"

#include "platform/platform.h"
#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using compare::FileRecord;

namespace {

// Builds real files in a temporary tree, scans them into the engine table MASTER and reads the
// records back through the table engine. A test creates its files, changes the settings it is
// about and calls scan(), which makes a new Scan from them; lines() and record() then look at
// whatever table is open under kListCursor. That table belongs to the engine and not to the
// fixture, so it is cleared before and after each test. FilterTest adds filter tables under a
// second cursor, while the plain TESTs check report text, path splitting and upper-casing without
// a tree.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
        settings.table = "MASTER";
    }
    void TearDown() override {
        AllClientDone();
    }
    void file(const std::string &relative, const std::string &content = "x") { tree.file(relative, content); }
    compare::ScanResult scan(std::vector<std::string> lines = {}) {
        // An empty list stands for the test root here, so this helper cannot scan "no lines at
        // all".
        if (lines.empty()) lines.push_back(root.string());
        compare::Scan run(settings);
        return run.run(lines);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        // The table is looked up afresh on each call, because a scan may have defined it anew;
        // without a table the result is simply empty. Record numbers start at 1.
        TableInfo *t = GetTableInfo(compare::kListCursor, "MASTER");
        for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) out.push_back(compare::list_line(*compare::file_record_at(t, i)));
        return out;
    }
    // Positions count from 1 and follow the sort by name, so a test has to know where its file
    // lands. The pointer leads into the engine's own record, not to a copy.
    const FileRecord *record(uint16_t i) { return compare::file_record_at(GetTableInfo(compare::kListCursor, "MASTER"), i); }
    // The stored form of a directory under the test root.
    std::string stored(const std::string &relative = "") {
        // On Windows, C:\Temp\t1 with "Sub" gives \TEMP\T1\SUB\: the drive goes, one closing
        // separator is ensured and letters are raised. It is worked out apart from the scan, so
        // that expected lines do not lean on the code under test.
        std::string form = platform::windows_form((root / relative).make_preferred().string());
        if (form.size() >= 2 && form[1] == ':') form = form.substr(2);
        // With an empty argument, root / "" already ends in a separator, and a second one must not
        // be added.
        if (form.back() != '\\') form += '\\';
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // cast through unsigned char.
        for (char &c : form) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return form;
    }
    static std::string separator() { return std::string(1, platform::path_separator()); }
    test_tree::TempTree tree;
    // Initialized from tree, so it must stay declared after it.
    fs::path root = tree.root();
    compare::ScanSettings settings;
};

// Records are read both as FileRecord and through the engine's field numbers, so each member must
// lie exactly where the engine puts that field. A member moved, resized or padded on one side only
// would make the two read different bytes.
TEST_F(ScanTest, RecordPositionsAreTheEnginesFieldAddresses) {
    file("a.txt");
    scan();
    TableInfo *t = GetTableInfo(compare::kListCursor, "MASTER");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fieldCount, 18);
    EXPECT_EQ(t->recordSize, 458);
    const FileRecord *r = record(1);
    const char *base = reinterpret_cast<const char *>(r);
    const std::vector<std::pair<int, const void *>> fields = {
        {1, r->szFileName}, {2, r->szPath}, {3, &r->wCheck}, {4, &r->wDifference}, {5, r->szFileType},
        {6, r->szDiff}, {7, &r->st_dev}, {8, &r->st_ino}, {9, &r->st_mode}, {10, &r->st_nlink},
        {11, &r->st_uid}, {12, &r->st_gid}, {13, &r->st_rdev}, {14, &r->st_size}, {15, &r->atime},
        {16, &r->mtime}, {17, &r->ctime}, {18, &r->crc}};
    // Addresses are compared and not values, so a shifted field is caught even when both places
    // hold the same bytes, as zeroed fields would.
    for (const auto &f : fields)
        EXPECT_EQ(TbGetFieldAddress(t, 1, f.first), f.second) << "field " << f.first << " at " << (static_cast<const char *>(f.second) - base);

    ASSERT_EQ(compare::define_result_table(compare::kListCursor, "OUTPUT", 10, 100), 0);
    TableInfo *out = GetTableInfo(compare::kListCursor, "OUTPUT");
    EXPECT_EQ(out->fieldCount, 6);
    EXPECT_EQ(out->recordSize, 406);
    // The fields follow one another without padding: 128 + 256 + 2 + 16 + 2 + 2 = 406 bytes.
    const size_t offsets[] = {0, 128, 384, 386, 402, 404};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out->fieldOffsets[i], static_cast<int32_t>(offsets[i]));
}

TEST_F(ScanTest, RecordsHoldUpperCaseWindowsFormPathsSorted) {
    file("Sub/Deep/zeta.Txt", "12345");
    file("alpha.DAT");
    file("Sub/alpha.dat");
    file("noext");
    compare::ScanResult result = scan();
    EXPECT_EQ(result.records, 4);
    EXPECT_EQ(result.visited, 4u);
    EXPECT_FALSE(result.aborted);
    // Sorted on name, then directory.
    EXPECT_EQ(lines(), (std::vector<std::string>{stored() + "ALPHA.DAT", stored("Sub") + "ALPHA.DAT",
                                                 stored() + "NOEXT", stored("Sub/Deep") + "ZETA.TXT"}));
    // ZETA sorts last of the four names although its file was created first.
    const FileRecord *zeta = record(4);
    // The unary plus makes a temporary copy. EXPECT_EQ takes its arguments by reference, and a
    // reference cannot bind to a member of a packed struct.
    EXPECT_EQ(+zeta->st_size, 5);
    // No CRC was asked for, so the field stays 0.
    EXPECT_EQ(+zeta->crc, 0);
    EXPECT_EQ(+zeta->wCheck, 0);
    EXPECT_STREQ(zeta->szDiff, "");
    EXPECT_GT(+zeta->mtime, 0);
    EXPECT_EQ(record(1)->szPath[0], '\\');
}

TEST_F(ScanTest, DepthOneTakesOnlyTheListedDirectory) {
    file("top.txt");
    file("sub/below.txt");
    settings.subdirectories = false;
    compare::ScanResult result = scan();
    EXPECT_EQ(result.records, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{stored() + "TOP.TXT"}));
    EXPECT_EQ(result.walk_counts.directories_not_read(), 0u) << "a directory not asked for is no loss";
    EXPECT_EQ(compare::left_out_report(result), "");
}

// The record keeps its 458-byte layout: st_size holds the low 32 bits of the
// size and st_uid, st_gid the high ones, which the Windows status leaves 0.
TEST_F(ScanTest, SizesBeyond32BitsAreKeptWhole) {
    file("huge.bin", "");
    file("small.bin", "12345");
    const uint64_t kSize = (5ull << 30) + 3;
    // Sets only the length; where the file system has sparse files, the 5 GiB take up almost no
    // room.
    fs::resize_file(root / "huge.bin", kSize);
    scan();
    const FileRecord *huge = record(1);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(compare::file_size(*huge), kSize);
    // 5 * 2^30 + 3 is 1 * 2^32 + 2^30 + 3: the low half is 2^30 + 3 and the high half is 1, which
    // goes to st_uid.
    EXPECT_EQ(static_cast<uint32_t>(huge->st_size), 1u << 30 | 3);
    EXPECT_EQ(+huge->st_uid, 1);
    EXPECT_EQ(+huge->st_gid, 0);
    EXPECT_EQ(compare::file_size(*record(2)), 5u);
    EXPECT_EQ(+record(2)->st_uid, 0) << "a small file's record is what an earlier version wrote";
}

// The record's 32-bit times are unsigned: 2040 and 2100 are kept as they
// are; a time the fields cannot hold is clamped to 1970 or 2106 and counted.
TEST_F(ScanTest, TimesUpTo2106AreKeptAndTimesOutOfRangeClampedAndCounted) {
    const struct {
        const char *name;
        int64_t written;
        uint32_t stored;
    } cases[] = {
        {"a2040.txt", 2208988800, 2208988800u},    // 2040-01-01, past the signed 32-bit range
        {"b2100.txt", 4102444800, 4102444800u},    // 2100-01-01
        {"c2107.txt", 4354000000, UINT32_MAX},     // 2107: past 2106
        {"d1960.txt", -315619200, 0u},             // 1960-01-01
        {"e2020.txt", 1600000000, 1600000000u},
    };
    for (const auto &c : cases) {
        file(c.name);
        ASSERT_TRUE(platform::set_file_times((root / c.name).string().c_str(), c.written, c.written)) << c.name;
    }
    const compare::ScanResult result = scan();
    ASSERT_EQ(result.records, 5);
    // The leading letters a to e make the sorted order equal the order of the cases, so record i
    // belongs to cases[i - 1]. Keep this when adding a case.
    for (uint16_t i = 1; i <= 5; ++i) {
        const auto &c = cases[i - 1];
        const uint32_t modified = record(i)->mtime, accessed = record(i)->atime;  // packed: copied out
        EXPECT_EQ(modified, c.stored) << c.name;
        EXPECT_EQ(accessed, c.stored) << c.name;
    }
    // Files are counted, not stamps: both the modified and the accessed time of c2107 and d1960
    // are out of range, yet the count is 2.
    EXPECT_EQ(result.times_out_of_range, 2u);
    EXPECT_NE(compare::left_out_report(result).find("2 files have a time out of range"), std::string::npos)
        << compare::left_out_report(result);
}

TEST(left_out_report, OneLinePerKindOfLossWithOnlyTheReasonsThatOccurred) {
    compare::ScanResult result;
    EXPECT_EQ(compare::left_out_report(result), "");
    result.too_long = 1;
    result.not_added = 2;
    result.walk_counts.paths_too_long = 3;
    result.walk_counts.names_unusable = 4;
    result.walk_counts.entries_unreadable = 5;
    // Name or path too long joins the scan's own count with the walk's, 1 + 3 = 4, and the total
    // is 4 + 4 + 5 + 2 = 15. No other kind of loss is set, so there is just one line.
    EXPECT_EQ(compare::left_out_report(result),
              "15 files were not listed: 4 name or path too long, 4 name not usable, 5 could not be read, "
              "2 the list is full");
    // Starts from zero again, or the counts above would add their line to this report.
    result = compare::ScanResult();
    result.walk_counts.directories_looping = 2;
    result.walk_counts.directories_too_deep = 1;
    result.walk_counts.links_to_directories = 3;
    result.walk_counts.links_dangling = 1;
    result.same_names = 7;
    EXPECT_EQ(compare::left_out_report(result),
              "3 directories were not read: 2 loops, 1 deeper than 256 levels\r\n"
              "4 links not followed: 3 to directories, 1 dangling\r\n"
              "7 files have the name of another file in the same directory but for case");
    const std::vector<compare::LeftOutLine> lines = compare::left_out_lines(result);
    // The same three lines as in the joined text, each with a flag that tells a real loss from
    // something merely worth mentioning.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].trouble);
    EXPECT_FALSE(lines[1].trouble) << "links are not followed by design";
    EXPECT_FALSE(lines[2].trouble);
}

// One of a kind is said in the singular.
TEST(left_out_report, OneIsSingular) {
    compare::ScanResult result;
    result.not_added = 1;
    result.walk_counts.directories_looping = 1;
    result.walk_counts.links_dangling = 1;
    result.crc_unread = 1;
    result.same_names = 1;
    result.times_out_of_range = 1;
    // Each kind has a single reason set to 1, so its total is 1 as well and both words of a line
    // are tested. The order of the lines is part of what is expected.
    EXPECT_EQ(compare::left_out_report(result),
              "1 file was not listed: 1 the list is full\r\n"
              "1 directory was not read: 1 loop\r\n"
              "1 link not followed: 1 dangling\r\n"
              "1 file could not be read for the CRC (its CRC is 0)\r\n"
              "1 file has the name of another file in the same directory but for case\r\n"
              "1 file has a time out of range (before 1970 or after 2106), kept as the nearest time in it");
}

// A listed directory that is not there, or not a directory, is named with
// its cause before the other losses; the other lines are scanned.
TEST_F(ScanTest, ListedDirectoriesThatCannotBeWalkedAreNamed) {
    file("DATA/f.txt");
    file("plain.txt");
    const std::string missing = (root / "gone").string(), plain = (root / "plain.txt").string();
    // The Scan is kept in the test because the names and causes are asked of it afterwards; the
    // result carries only their number.
    compare::Scan run(settings);
    compare::ScanResult result = run.run({missing, (root / "DATA").string(), plain});
    EXPECT_EQ(result.records, 1);
    EXPECT_EQ(result.tops_not_scanned, 2u);
    ASSERT_EQ(run.tops_not_scanned().size(), 2u);
    EXPECT_EQ(run.tops_not_scanned()[0].directory, missing);
    EXPECT_EQ(compare::left_out_report(result, run.tops_not_scanned()),
              missing + " was not scanned: it does not exist\r\n" + plain + " was not scanned: it is not a directory");
    // A listed line that fails is reported by name and must not be counted a second time among the
    // directories the walk could not read.
    EXPECT_EQ(result.walk_counts.directories_not_read(), 0u);
}

TEST_F(ScanTest, RelativePathsDropTheListedDirectory) {
    file("DATA/SUB/f.txt");
    file("DATA/g.txt");
    settings.relative_paths = true;
    scan({(root / "DATA").string()});
    EXPECT_EQ(lines(), (std::vector<std::string>{"\\SUB\\F.TXT", "\\G.TXT"}));
    // A line ending in the separator (as a root, "C:\\", does) gives the
    // same directories, each with its leading separator.
    scan({(root / "DATA").string() + separator()});
    // Exactly two lines again: the second scan has to replace the records of the first, not add to
    // them.
    EXPECT_EQ(lines(), (std::vector<std::string>{"\\SUB\\F.TXT", "\\G.TXT"}));
}

TEST_F(ScanTest, CrcOnRequest) {
    file("abc.txt", "abc");
    settings.crc_wanted = true;
    scan();
    // A fixed number, so a change to the CRC itself shows here. The test of many files compares
    // with crc_update and would follow such a change unnoticed.
    EXPECT_EQ(+record(1)->crc, 0x671EE4);
}

TEST_F(ScanTest, CrcsOfManyFilesComputedTogetherStayWithTheirFiles) {
    // Each file has its own content, so a CRC that ends up in another file's record is noticed.
    for (int i = 0; i < 600; ++i) file("many/f" + std::to_string(i) + ".txt", "content " + std::to_string(i));
    settings.crc_wanted = true;
    EXPECT_EQ(scan().records, 600);
    TableInfo *t = GetTableInfo(compare::kListCursor, "MASTER");
    for (uint16_t i = 1; i <= 600; ++i) {
        const FileRecord *r = compare::file_record_at(t, i);
        std::string name(r->szFileName);
        // Cuts the leading F and the four characters of .TXT: F123.TXT has 8 characters, so 3 are
        // taken from position 1, giving 123 and the content "content 123".
        std::string content = "content " + name.substr(1, name.size() - 5);  // F123.TXT
        EXPECT_EQ(static_cast<uint32_t>(r->crc),
                  compare::crc_update(0, reinterpret_cast<const uint8_t *>(content.data()), content.size()))
            << name;
    }
}

// The CRCs are read batch by batch on other threads while the walk goes on;
// the records still go in as the walk met them, also when it is stopped
// with a batch in the threads' hands.
TEST_F(ScanTest, CrcBatchesKeepTheWalkOrderAndAnAbortKeepsWhatWasVisited) {
    for (int i = 0; i < 700; ++i) file("many/f" + std::to_string(i) + ".txt", "content " + std::to_string(i));
    auto walk_order = [&](bool crc, uint32_t stop_at) {
        // Each walk must begin without records, or lines() would return those of several walks.
        AllClientDone();
        std::atomic<bool> abort{false};
        settings.crc_wanted = crc;
        // The settings now point at locals of this call, and on_visit refers to them too. Both are
        // set anew by the next call before a Scan uses them; no scan may run on these settings
        // after the lambda has returned.
        settings.abort = &abort;
        settings.on_visit = [&](uint32_t visit) {
            // Visits are numbered from 1, so a stop_at of 0 never matches and the walk runs to its
            // end.
            if (visit == stop_at) abort = true;
        };
        compare::Scan run(settings);
        run.walk({root.string()});  // unsorted: the order of the walk
        return lines();
    };
    const std::vector<std::string> plain = walk_order(false, 0);
    // Has to be an ASSERT: the ranges below take up to 513 elements from plain.
    ASSERT_EQ(plain.size(), 700u);
    EXPECT_EQ(walk_order(true, 0), plain);
    for (uint32_t stop_at : {300u, 513u}) {
        std::vector<std::string> stopped = walk_order(true, stop_at);
        // The visit that raises the flag still counts: stopping at 300 leaves records 1 to 300,
        // the first 300 of the full walk.
        EXPECT_EQ(stopped, std::vector<std::string>(plain.begin(), plain.begin() + stop_at)) << stop_at;
    }
}

TEST_F(ScanTest, UnlistableLinesAndVanishedFilesAddNothing) {
    file("real.txt");
    std::error_code no_links;  // a system without symbolic links has no dangling ones
    // The overload with an error code does not throw, so on a system that refuses the link the
    // test goes on and expects a count of 0.
    fs::create_symlink(root / "gone", root / "dangling", no_links);  // listed, but no status
    compare::ScanResult result = scan({(root / "missing").string(), root.string()});
    EXPECT_EQ(result.records, 1);
    EXPECT_EQ(result.visited, 1u);
    EXPECT_EQ(result.walk_counts.links_dangling, no_links ? 0u : 1u) << "the dangling link is counted";
    EXPECT_EQ(result.walk_counts.entries_unreadable, 0u) << "as a link, not as a file that could not be read";
    EXPECT_EQ(result.walk_counts.directories_not_read(), 0u) << "a line naming nothing is not a directory";
}

TEST_F(ScanTest, NamesAndDirectoriesTooLongAreLeftOutAndCounted) {
    file("ok.txt");
    // 134 characters with the extension, more than the 128-byte name field can hold.
    file(std::string(130, 'n') + ".txt");
    std::string deep;
    // Three names of 90 characters, each followed by a separator, add 273 to the root's length.
    // That exceeds the 256-byte path field, while each name alone would fit.
    for (int i = 0; i < 3; ++i) deep += std::string(90, static_cast<char>('a' + i)) + "/";
    file(deep + "far.txt");
    // Where the system cannot make so deep a path, only the long name is left out.
    std::string far = (root / (deep + "far.txt")).string();
    std::error_code unknown;
    uint32_t deep_made = fs::is_regular_file(fs::path(far), unknown) ? 1 : 0;
    compare::ScanResult result = scan();
    EXPECT_EQ(result.records, 1);
    // The deep file's directory does not fit its field; on Windows its path
    // is too long for the system's calls before that, so the walk counts it.
    const uint32_t walk_counted = result.walk_counts.paths_too_long + result.walk_counts.directories_unreadable;
    // Which counter takes the deep file depends on the system, so only the sum is fixed: 1 for the
    // long name, plus 1 if the deep file exists.
    EXPECT_EQ(result.too_long + walk_counted, 1u + deep_made);
    // left_out() does not include unreadable directories, so they are added by hand.
    EXPECT_EQ(result.left_out() + result.walk_counts.directories_unreadable, 1u + deep_made);
    // A file the scan itself finds too long has been visited, one the walk already gave up has
    // not. With the deep file made and nothing counted by the walk this is 2 + 1 - 0 = 3, although
    // only one record was added.
    EXPECT_EQ(result.visited, 2u + deep_made - walk_counted);
}

TEST_F(ScanTest, AFullTableIsReported) {
    file("one.txt");
    compare::Scan run(settings);
    platform::PathStatus status = platform::path_status((root / "one.txt").string().c_str());
    // The first file added also brings the table into being, which is why t is fetched only
    // afterwards.
    ASSERT_EQ(run.AddFileRecord((root / "one.txt").string(), status), 0);
    TableInfo *t = GetTableInfo(compare::kListCursor, "MASTER");
    std::vector<uint8_t> blank(458, 0);
    while (TbGetNbRecs(t) < 65535) ASSERT_EQ(TbAddRecord(t, blank.data(), 458, TB_ADD_LAST), 0);
    // Record numbers are 16 bits wide, so 65,535 is the last one. The next file must be refused
    // with the engine's error, and the table must keep its count.
    EXPECT_EQ(run.AddFileRecord((root / "one.txt").string(), status), TB_ERR_NO_MEMORY);
    EXPECT_EQ(TbGetNbRecs(t), 65535);
}

TEST_F(ScanTest, ATableClosedBetweenFilesIsDefinedAgain) {
    file("one.txt");
    compare::Scan run(settings);
    platform::PathStatus status = platform::path_status((root / "one.txt").string().c_str());
    ASSERT_EQ(run.AddFileRecord((root / "one.txt").string(), status), 0);
    CloseTable(compare::kListCursor, "MASTER");
    EXPECT_EQ(run.AddFileRecord((root / "one.txt").string(), status), 0);
    // The first record went with the closed table, so only the file added after the closing is
    // there.
    EXPECT_EQ(GetNbRecs(compare::kListCursor, "MASTER"), 1);
}

TEST_F(ScanTest, AbortStopsTheWalkAndSkipsTheSort) {
    for (int i = 0; i < 20; ++i) file("f" + std::to_string(20 - i) + ".txt");
    std::atomic<bool> abort{false};
    settings.abort = &abort;
    settings.on_visit = [&](uint32_t visit) {
        // Raised during the fifth visit; that file is still recorded, hence 5 records.
        if (visit == 5) abort = true;
    };
    compare::ScanResult result = scan();
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(result.records, 5);
    // After an abort the records stay in the order of the walk, and the table must not claim to be
    // sorted.
    EXPECT_EQ(GetTableInfo(compare::kListCursor, "MASTER")->sortOrder, TB_SORT_NONE);
}

TEST(split_list_path, DriveDirectoryNameExtension) {
    // Only the last dot starts the extension. The directory keeps the separators at both ends, so
    // the four parts put together give the line again.
    compare::PathParts p = compare::split_list_path("C:\\DATA\\SUB\\FILE.TAR.GZ");
    EXPECT_EQ(p.drive, "C:");
    EXPECT_EQ(p.directory, "\\DATA\\SUB\\");
    EXPECT_EQ(p.name, "FILE.TAR");
    EXPECT_EQ(p.extension, ".GZ");
    p = compare::split_list_path("\\README");
    EXPECT_EQ(p.drive, "");
    EXPECT_EQ(p.directory, "\\");
    EXPECT_EQ(p.name, "README");
    EXPECT_EQ(p.extension, "");
}

// Only the 26 ASCII letters change: their neighbours and every byte of
// another code page stay as they are.
TEST(make_upper_case, OnlyAsciiLettersChange) {
    std::string all;
    // Starts at 1, leaving out the zero byte. Where char is signed, the values from 128 up are
    // negative here and must come through unchanged.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    std::string expected = all;
    // Written out by range instead of with toupper, whose answer for bytes above 127 depends on
    // the locale.
    for (char &c : expected)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    compare::make_upper_case(all);
    EXPECT_EQ(all, expected);
}

// The filter tables, defined directly under a cursor of the test's own.
class FilterTest : public ScanTest {
protected:
    void pattern_table(const char *name, std::vector<std::pair<std::string, std::string>> patterns) {
        TbName names[3] = {}, types[3] = {};
        std::snprintf(names[0], TB_NAME_SLOT, "szName");
        std::snprintf(names[1], TB_NAME_SLOT, "szExt");
        std::snprintf(types[0], TB_NAME_SLOT, "CSTRING128");
        std::snprintf(types[1], TB_NAME_SLOT, "CSTRING16");
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_EQ(DefineTable(kBase, name, nullptr, 0, 2, names, types, 1, 0, 0), 0);
        ASSERT_EQ(OpenTable(kBase, name, TB_OPEN_NEW), 0);
        for (const auto &p : patterns) {
            // The record is 128 bytes of name and 16 of extension, as the field types say. It is
            // zeroed first so that no stray bytes follow the texts, and snprintf cuts a text that
            // is too long.
            char record[144] = {0};
            std::snprintf(record, 128, "%s", p.first.c_str());
            std::snprintf(record + 128, 16, "%s", p.second.c_str());
            ASSERT_EQ(AddRecord(kBase, name, record, sizeof record, TB_ADD_LAST), 0);
        }
    }
    // The texts are stored as given, so a test passes them in the form the records have: upper
    // case, with backslashes.
    void exdir(std::vector<std::string> dirs) {
        TbName names[2] = {}, types[2] = {};
        std::snprintf(names[0], TB_NAME_SLOT, "szDir");
        std::snprintf(types[0], TB_NAME_SLOT, "CSTRING256");
        ASSERT_EQ(DefineTable(kBase, compare::kExcludedDirectoriesTable, nullptr, 0, 1, names, types, 1, 0, 0), 0);
        ASSERT_EQ(OpenTable(kBase, compare::kExcludedDirectoriesTable, TB_OPEN_NEW), 0);
        for (const std::string &d : dirs) {
            char record[256] = {0};
            std::snprintf(record, sizeof record, "%s", d.c_str());
            ASSERT_EQ(AddRecord(kBase, compare::kExcludedDirectoriesTable, record, sizeof record, TB_ADD_LAST), 0);
        }
    }
    std::set<std::string> taken() {
        // Points the scan at the cursor that holds the filter tables.
        settings.base_cursor = kBase;
        scan();
        std::set<std::string> names;
        // Drops the root, so that a file of DATA reads as DATA\C.TXT. This relies on full paths,
        // so it does not go together with relative_paths.
        for (const std::string &line : lines()) names.insert(line.substr(stored().size()));
        return names;
    }
    static constexpr int32_t kBase = 44;
};

TEST_F(FilterTest, ExcludedExtensionsByContainment) {
    file("a.tmp");
    file("b.tmpx");
    file("c.txt");
    // .TMPX contains .TMP, so b.tmpx is left out too.
    pattern_table(compare::kExcludedFilesTable, {{"*", ".TMP"}});
    EXPECT_EQ(taken(), (std::set<std::string>{"C.TXT"}));
}

TEST_F(FilterTest, ExcludedDirectoriesAnywhereInThePath) {
    file("SKIP/a.txt");
    file("DATA/SKIP/OLD/b.txt");
    file("DATA/c.txt");
    // The separators at both ends tie the text to a whole directory name; it is found at the top
    // as well as below DATA, and takes the subdirectory OLD with it.
    exdir({"\\SKIP\\"});
    EXPECT_EQ(taken(), (std::set<std::string>{"DATA\\C.TXT"}));
}

// The dialogs look for excluded directories in the whole path: a text the
// listed directory itself contains leaves out all of its tree, which the
// result counts so that the counts box can say it.  Looked for below the
// listed directory (the command line's rule), it leaves out nothing here.
TEST_F(FilterTest, AListedDirectoryInsideAnExcludedOneIsCountedOrLooksBelowIt) {
    file("a.txt");
    file("Sub/b.txt");
    exdir({stored()});
    settings.base_cursor = kBase;
    const compare::ScanResult whole = scan();
    EXPECT_EQ(whole.records, 0);
    // Counts the listed directory once, although two files were left out.
    EXPECT_EQ(whole.tops_filtered_out, 1u);
    // The exclusion table is still open from before, so the second scan differs from the first in
    // this setting alone.
    settings.directory_filters_below_top = true;
    const compare::ScanResult below = scan();
    EXPECT_EQ(below.records, 2);
    EXPECT_EQ(below.tops_filtered_out, 0u);
}

TEST_F(FilterTest, IncludeListsTakeOnlyMatches) {
    file("keep.cpp");
    file("drop.txt");
    pattern_table(compare::kIncludedFilesTable, {{"*", ".CPP"}});
    EXPECT_EQ(taken(), (std::set<std::string>{"KEEP.CPP"}));
}

TEST_F(FilterTest, AnEmptyIncludeListTakesNothingAndAFilteredFileStillCounts) {
    file("a.txt");
    file("b.txt");
    // The table exists but has no rows. That is not the same as having no include table, in which
    // case files are taken, as the tests of exclusions show.
    pattern_table(compare::kIncludedFilesTable, {});
    settings.base_cursor = kBase;
    settings.crc_wanted = true;
    compare::ScanResult result = scan();
    EXPECT_EQ(result.records, 0);
    // Visits are counted whether or not the filters then take the file.
    EXPECT_EQ(result.visited, 2u);
    // MASTER is there even without a record, so a reader finds an empty table and not a missing
    // one.
    EXPECT_EQ(GetTableInfo(compare::kListCursor, "MASTER") != nullptr, true);
}

TEST_F(FilterTest, NamePatternsMatchInsideTheName) {
    file("report1.doc");
    file("other.doc");
    // The name is stored as REPORT1.DOC, which has PORT in its middle; OTHER does not contain it.
    pattern_table(compare::kExcludedFilesTable, {{"PORT", ""}});
    EXPECT_EQ(taken(), (std::set<std::string>{"OTHER.DOC"}));
}

}  // namespace
