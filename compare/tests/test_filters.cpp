// The filter lists: the dialog's lines as entries, the store into the base's
// tables and the load back, the base file, and the test a scan applies.
#include "compare/filter_lines.h"
#include "compare/filter_tables.h"
#include "compare/filters.h"
#include "compare/record_text.h"
#include "compare/scan.h"
#include "compare/table_names.h"

#include "platform/test_seams.h"
#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace compare {
// Test failures print a pattern as its name and extension joined, such as "*.BAK". GoogleTest
// finds PrintTo through the namespace of the argument's type, so it has to stand in compare and
// not in the unnamed namespace below.
void PrintTo(const FilePattern &pattern, std::ostream *out) { *out << '"' << pattern.name << pattern.extension << '"'; }
}  // namespace compare

namespace {

using compare::FilterTexts;

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    // NextLine reads from this offset and moves it on, so it starts at 0 and has to be kept from
    // one call to the next. The loop ends when NextLine returns false.
    size_t at = 0;
    while (compare::NextLine(text, at, line)) lines.push_back(line);
    return lines;
}

TEST(FilterLines, EmptyLinesAreSkippedAndCarriageReturnsDropped) {
    EXPECT_EQ(lines_of("*.BAK\r\n\r\n*.TMP"), (std::vector<std::string>{"*.BAK", "*.TMP"}));
    // A line of blanks counts as empty, and a carriage return within a line is dropped without
    // splitting it: "A\rB" is the one line "AB".
    EXPECT_EQ(lines_of("\n\n  \r\nA\rB\n\n"), (std::vector<std::string>{"AB"}));
    EXPECT_EQ(lines_of(""), std::vector<std::string>{});
}

TEST(FilterLines, BlanksAndTabsAroundALineAreDroppedAndThoseInsideKept) {
    EXPECT_EQ(lines_of(" *.tmp \t\r\n\tC:\\TEMP\\ \r\n  my file.txt  \r\n \t \r\nx"),
              (std::vector<std::string>{"*.tmp", "C:\\TEMP\\", "my file.txt", "x"}));
    // Trimming is done on the whole line, before it is split at the dot. In the last text the tab
    // in front goes, but the blank before the dot is inside the line and stays, which gives the
    // name "* " and the extension ".CPP".
    compare::FilterEntries entries =
        compare::parse_filter_texts("C:\\TEMP\\ \r\n\t\\MY DIR\\\t", "*.TMP \r\n", "\t* .cpp");
    EXPECT_EQ(entries.excluded_directories, (std::vector<std::string>{"\\TEMP\\", "\\MY DIR\\"}));
    EXPECT_EQ(entries.excluded_files, (std::vector<compare::FilePattern>{{"*", ".TMP"}}));
    EXPECT_EQ(entries.included_files, (std::vector<compare::FilePattern>{{"* ", ".CPP"}}));
}

TEST(FilterLines, DirectoryLines) {
    struct {
        const char *line, *entry;
    } cases[] = {
        {"C:\\TEMP\\", "\\TEMP\\"},
        {"c:\\temp", "\\TEMP\\"},        // no trailing backslash: the directory itself
        {"temp", "TEMP\\"},              // no backslash at all
        {"C:\\", "\\"},                  // a drive's root: everything under it
        {"C:\\TEMP\\*.*", "\\TEMP\\"},   // a wildcard names the files of the directory
        {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE\\"},
    };
    // Each row loses its drive, is put in upper case and ends with exactly one backslash. No
    // backslash is added in front, so "temp" becomes "TEMP\" and not "\TEMP\".
    for (const auto &c : cases) {
        std::string entry;
        EXPECT_EQ(compare::directory_entry(c.line, entry), compare::LineVerdict::Taken) << c.line;
        EXPECT_EQ(entry, c.entry) << c.line;
    }
    // Nothing is left of "C:" without its drive, nor of "*.*" without its wildcard. A refused line
    // must not touch the caller's string, which the last of these checks proves.
    std::string entry = "unchanged";
    EXPECT_EQ(compare::directory_entry("C:", entry), compare::LineVerdict::NoDirectory);
    EXPECT_EQ(compare::directory_entry("*.*", entry), compare::LineVerdict::NoDirectory);
    EXPECT_EQ(entry, "unchanged");
    // 255 characters fit the field with its NUL, 256 do not.
    EXPECT_EQ(compare::directory_entry("\\" + std::string(253, 'D') + "\\", entry), compare::LineVerdict::Taken);
    EXPECT_EQ(compare::directory_entry("\\" + std::string(254, 'D') + "\\", entry),
              compare::LineVerdict::DirectoryTooLong);
    // The limit applies to the finished entry. This line has 255 characters as typed, but the
    // closing backslash it still needs makes it 256.
    EXPECT_EQ(compare::directory_entry("\\" + std::string(254, 'D'), entry), compare::LineVerdict::DirectoryTooLong);
}

TEST(FilterLines, PatternLines) {
    compare::FilePattern p;
    ASSERT_EQ(compare::pattern_entry("*.bak", p), compare::LineVerdict::Taken);
    EXPECT_EQ(p, (compare::FilePattern{"*", ".BAK"}));
    ASSERT_EQ(compare::pattern_entry("readme", p), compare::LineVerdict::Taken);
    EXPECT_EQ(p, (compare::FilePattern{"README", ""}));
    // The split is at the first dot, and the dot belongs to the extension: "a.b.c" gives "A" and
    // ".B.C", and a line without a dot has an empty extension.
    ASSERT_EQ(compare::pattern_entry("a.b.c", p), compare::LineVerdict::Taken);
    EXPECT_EQ(p, (compare::FilePattern{"A", ".B.C"}));
    // The dot counts towards the extension's length. A name of 127 characters and a dot with 62
    // more, 63 in all, just fit; one character more in either part is refused.
    EXPECT_EQ(compare::pattern_entry(std::string(127, 'N') + "." + std::string(62, 'E'), p), compare::LineVerdict::Taken);
    EXPECT_EQ(compare::pattern_entry(std::string(128, 'N') + ".E", p), compare::LineVerdict::PatternTooLong);
    EXPECT_EQ(compare::pattern_entry("N." + std::string(63, 'E'), p), compare::LineVerdict::PatternTooLong);
}

TEST(FilterLines, DriveRootsAmongTheDirectoryLines) {
    const std::string lines = "c:\\ \r\n\\KEPT\\\r\n\\\r\nd:\\*.*\r\nC:\\TEMP\r\n\\\\SERVER\\SHARE\\";
    // Roots are a drive's root, a lone backslash, and a root followed by a wildcard, which is kept
    // in the answer. A server share is none, nor is "C:\TEMP".
    EXPECT_EQ(compare::root_directory_lines(lines), (std::vector<std::string>{"C:\\", "\\", "D:\\*.*"}));
    // The lines that remain keep their drive and get no closing backslash, unlike entries made by
    // directory_entry. Each is ended with a carriage return and line feed, also the last, which
    // had none.
    EXPECT_EQ(compare::without_root_directory_lines(lines), "\\KEPT\\\r\nC:\\TEMP\r\n\\\\SERVER\\SHARE\\\r\n");
    EXPECT_EQ(compare::root_directory_lines("\\A\\\r\nB"), std::vector<std::string>{});
}

TEST(FilterLines, TheLeftOutBoxNamesEachReason) {
    // One line for each reason: "C:" names no directory, 300 D's are too long for a directory and
    // 200 N's are too long for a pattern's name. The good line next to each kind must still be
    // taken.
    compare::FilterEntries entries = compare::parse_filter_texts(
        "C:\n\\" + std::string(300, 'D') + "\n\\OK\\", std::string(200, 'N') + "\n*.BAK", "*.*");
    EXPECT_EQ(entries.excluded_directories, std::vector<std::string>{"\\OK\\"});
    EXPECT_EQ(entries.excluded_files.size(), 1u);
    EXPECT_EQ(entries.left_out.total(), 3u);
    EXPECT_EQ(compare::left_out_lines_report(entries.left_out),
              "3 lines were left out of the filters:\n"
              "- directories longer than 255 characters: 1\n"
              "- patterns with a name longer than 127 or an extension longer than 63 characters: 1\n"
              "- directory lines naming no directory (a drive alone): 1");
    // With nothing left out the report is an empty string, not a line that counts 0.
    EXPECT_EQ(compare::left_out_lines_report(compare::LeftOutLines{}), "");
}

// Gives each test a temporary directory for its base file and ends all engine clients before and
// after it, since tables are kept by client number outside the fixture and would otherwise reach
// the next test. The cursor is 0, meaning no client, until open_filter_base sets it.
class FilterBase : public ::testing::Test {
protected:
    void SetUp() override { AllClientDone(); }
    void TearDown() override { AllClientDone(); }
    std::string base_path() const { return compare::filter_base_path(tree.root_text()); }
    // Stores the texts under a fresh client and writes the base file.
    void store_and_save(const FilterTexts &texts) {
        // A missing file is reported as -1, yet a client is handed out all the same, and the store
        // below relies on it. A failed ASSERT here leaves this helper but not the test that called
        // it.
        ASSERT_EQ(compare::open_filter_base(cursor, base_path()), -1);  // a first run: no file yet
        ASSERT_NE(cursor, 0);
        EXPECT_EQ(compare::store_filter_texts(cursor, texts).total(), 0u);
        ASSERT_EQ(compare::save_filter_base(cursor, base_path()), TB_OK);
    }
    // The base file as a new process finds it.
    int32_t reopened() {
        // The file is read into a second client, so what a test finds there came from the file and
        // not from the tables still in memory under cursor. TearDown ends this client with the
        // others.
        int32_t other = 0;
        EXPECT_EQ(compare::open_filter_file(base_path().c_str(), &other), TB_OK);
        return other;
    }
    // The extension is passed with its dot, and the tests pass every part in upper case, as the
    // tables hold it.
    bool passes(int32_t client, const char *directory, const char *name, const char *extension) {
        return compare::PassesFilters(client, directory, name, extension);
    }
    test_tree::TempTree tree;
    int32_t cursor = 0;
};

TEST_F(FilterBase, TheFirstStoreMakesTheBaseAndTheFileHoldsItsThreeTables) {
    store_and_save({"c:\\Temp\\\r\n", "*.bak\r\n", ""});
    EXPECT_EQ(IsMFPFile(base_path().c_str()), 1);
    int32_t other = reopened();
    TableInfo *head = GetTableInfo(other, compare::kFilterHeadTable);
    ASSERT_NE(head, nullptr);
    // The head table has one record for each of the three member tables, also for a list that was
    // stored without lines.
    EXPECT_EQ(TbGetNbRecs(head), 3);
    for (const char *member :
         {compare::kExcludedDirectoriesTable, compare::kExcludedFilesTable, compare::kIncludedFilesTable})
        EXPECT_EQ(IsTableInBase(other, compare::kFilterHeadTable, member), 1) << member;
    for (const char *patterns : {compare::kExcludedFilesTable, compare::kIncludedFilesTable}) {
        TableInfo *t = GetTableInfo(other, patterns);
        ASSERT_NE(t, nullptr);
        ASSERT_GE(TbGetNbRecs(t), 1);
        auto *record = static_cast<uint8_t *>(TbGetRecordAddress(t, 1));
        // The second field has to start 128 bytes into the record, right behind the 127 characters
        // and the NUL that the longest permitted name needs.
        EXPECT_EQ(static_cast<uint8_t *>(TbGetFieldAddress(t, 1, 2)) - record, 128) << patterns;
    }
    // The include list was empty: it holds *.*, which every file passes.
    EXPECT_EQ(compare::load_filter_texts(other).included, "*.*\r\n");
    EXPECT_TRUE(passes(other, "\\DATA\\", "REPORT", ".DOC"));
    EXPECT_FALSE(passes(other, "\\TEMP\\", "REPORT", ".DOC"));
    EXPECT_FALSE(passes(other, "\\DATA\\", "REPORT", ".BAK"));
}

TEST_F(FilterBase, ListsComeBackInUpperCaseWithoutDrivesAndKeepEveryLine) {
    store_and_save({"c:\\temp\\\r\nd:\\work\\old\r\n\r\nlogs\r\n", "*.bak\r\n\r\n*.tmp", "*.cpp\r\nmain.h"});
    FilterTexts texts = compare::load_filter_texts(reopened());
    // The drives are gone and each entry is closed with a backslash. "logs" had no backslash in
    // front and gets none.
    EXPECT_EQ(texts.directories, "\\TEMP\\\r\n\\WORK\\OLD\\\r\nLOGS\\\r\n");
    EXPECT_EQ(texts.excluded, "*.BAK\r\n*.TMP\r\n");
    EXPECT_EQ(texts.included, "*.CPP\r\nMAIN.H\r\n");
}

TEST_F(FilterBase, LinesAreStoredWithoutTheBlanksAroundThem) {
    store_and_save({" c:\\temp\\ \r\n\td:\\my dir \r\n", "*.tmp \r\n\t readme\t", "  *.cpp"});
    FilterTexts texts = compare::load_filter_texts(reopened());
    EXPECT_EQ(texts.directories, "\\TEMP\\\r\n\\MY DIR\\\r\n");
    EXPECT_EQ(texts.excluded, "*.TMP\r\nREADME\r\n");
    EXPECT_EQ(texts.included, "*.CPP\r\n");
}

// A pattern typed with a blank after it leaves out what the pattern without
// it does, in a real scan.
TEST_F(FilterBase, APatternWithATrailingBlankScansAsWithout) {
    for (const char *file : {"a.tmp", "b.txt", "sub/c.tmp", "SKIPPED/d.txt"})
        tree.file(std::string("tree/") + file, "x");
    // Each call replaces the lists under the same client, scans the tree and returns the names
    // found in "MASTER". The base file lies beside "tree" and not in it, so it never turns up as a
    // scanned file.
    auto scanned = [&](const FilterTexts &texts) {
        EXPECT_EQ(compare::store_filter_texts(cursor, texts).total(), 0u);
        compare::ScanSettings settings;
        settings.table = compare::kMasterTable;
        // base_cursor names the client whose filter tables the scan applies; the file records
        // themselves go to the list client's table.
        settings.base_cursor = cursor;
        compare::Scan scan(settings);
        compare::ScanResult result = scan.run({(tree.root() / "tree").string()});  // not the base file
        std::vector<std::string> names;
        TableInfo *t = GetTableInfo(compare::kListCursor, compare::kMasterTable);
        for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) {
            const compare::FileRecord *record = compare::file_record_at(t, i);
            names.push_back(compare::field_text(record->szFileName, sizeof record->szFileName));
        }
        // The number read back must be the number the scan reports, so a table left from an
        // earlier scan or filled in part would show here.
        EXPECT_EQ(names.size(), result.records);
        return names;
    };
    // Opens the base first, because store_filter_texts in the lambda stores nothing without a
    // client.
    store_and_save({"", "", "*.*"});
    std::vector<std::string> plain = scanned({"SKIPPED\\", "*.TMP", "*.*"});
    // One file is left of four: a.tmp and sub/c.tmp fall to *.TMP, and SKIPPED/d.txt falls to the
    // directory line. The name is in upper case because the scan stores it that way.
    EXPECT_EQ(plain, std::vector<std::string>{"B.TXT"});
    EXPECT_EQ(scanned({"SKIPPED\\ ", "*.TMP ", "*.* "}), plain);
    EXPECT_EQ(scanned({"\tSKIPPED\t", "\t*.TMP\t", " *.*"}), plain);
}

TEST_F(FilterBase, PassesOnTheStoredTables) {
    store_and_save({"C:\\TEMP\r\n", "*.BAK\r\nTEMP.*\r\nREADME\r\nA.B.C\r\n", "*.*"});
    int32_t c = reopened();
    struct {
        const char *directory, *name, *extension;
        bool passes;
    } cases[] = {
        {"\\TEMP\\", "A", ".TXT", false},
        {"\\TEMP\\OLD\\", "A", ".TXT", false},
        {"\\WORK\\TEMP\\", "A", ".TXT", false},
        {"\\TEMPORARY\\", "A", ".TXT", true},   // C:\TEMP is the directory, not a prefix
        {"\\", "A", ".TXT", true},
        {"\\DATA\\", "A", ".BAKUP", false},     // the extension part matches by containment
        {"\\DATA\\", "MYTEMPFILE", ".DOC", false},
        {"\\DATA\\", "README", ".TXT", false},  // no dot: every extension
        {"\\DATA\\", "OLDREADME", "", false},
        {"\\DATA\\", "A", ".C", true},          // A.B.C has two dots: it never matches
        {"\\DATA\\", "B", ".TXT", true},
    };
    for (const auto &k : cases)
        EXPECT_EQ(passes(c, k.directory, k.name, k.extension), k.passes) << k.directory << k.name << k.extension;
}

// A scan keeps one set for all its files, which keeps verdicts on the last
// directory and on recent extensions: it must answer as a fresh test does,
// file after file, also past the number of extensions it keeps.
TEST_F(FilterBase, OneSetForAWholeScanAnswersAsAFreshTestDoes) {
    store_and_save({"\\OUT\\", "*.BAK\r\nTEMP.*\r\nX.E1", "*.E\r\nKEEP\r\n*.TX"});
    compare::FilterSet set = compare::FilterSet::from_tables(cursor);
    const char *directories[] = {"\\IN\\", "\\OUT\\", "\\IN\\OUT\\", "\\IN\\"};
    // The name matters as well as the extension: .E1 is let in by *.E for the file A, but X.E1
    // leaves out the file X. A verdict kept for the extension alone cannot answer for all four
    // names.
    const char *names[] = {"A", "TEMPO", "KEEPER", "X"};
    size_t checked = 0;
    for (const char *directory : directories)
        for (int e = 0; e < 100; ++e)
            for (const char *name : names) {
                // Extensions of one length with different verdicts.
                const char *kinds[] = {".BAK", ".E", ".Z", ".TX"};
                // e % 40 also fixes e % 4, so there are 40 different extensions, from .BAK0 to
                // .TX39. From e = 40 on they come round again, and the set is asked once more
                // about extensions it has already judged.
                std::string extension = kinds[e % 4] + std::to_string(e % 40);
                ASSERT_EQ(set.passes(directory, name, extension),
                          passes(cursor, directory, name, extension.c_str()))
                    << directory << name << extension;
                ++checked;
            }
    // Four directories, 100 steps and four names make 1600 comparisons, which shows that no loop
    // was left early.
    EXPECT_EQ(checked, 1600u);
}

TEST_F(FilterBase, IncludeListsEmptyAndEverything) {
    store_and_save({"", "", "*.CPP"});
    EXPECT_TRUE(passes(cursor, "\\", "A", ".CPP"));
    EXPECT_FALSE(passes(cursor, "\\", "A", ".TXT"));
    // An existing base keeps an emptied include list: then no file passes.
    EXPECT_EQ(compare::store_filter_texts(cursor, {"", "", ""}).total(), 0u);
    EXPECT_EQ(compare::load_filter_texts(cursor).included, "");
    EXPECT_FALSE(passes(cursor, "\\", "A", ".CPP"));
    EXPECT_EQ(compare::store_filter_texts(cursor, {"", "", "*.*"}).total(), 0u);
    // *.* must also take a file without any extension, although the pattern contains a dot.
    EXPECT_TRUE(passes(cursor, "\\", "A", ""));
    EXPECT_TRUE(passes(cursor, "\\", "A", ".TXT"));
}

// What the dialog asks about and the counts box says: an include list that
// would be, or is, stored empty.
TEST_F(FilterBase, AnEmptyIncludeListIsToldApart) {
    EXPECT_EQ(compare::open_filter_base(cursor, base_path()), -1);
    EXPECT_FALSE(compare::store_empties_include_list(cursor, {"", "", ""}));  // a new base gets *.*
    EXPECT_FALSE(compare::store_empties_include_list(0, {"", "", ""}));
    EXPECT_EQ(compare::store_filter_texts(cursor, {"", "", "*.CPP"}).total(), 0u);
    // Blanks, a tab and a line end make no entry, so this text would empty the list just as ""
    // would.
    EXPECT_TRUE(compare::store_empties_include_list(cursor, {"\\A\\", "*.BAK", " \t\r\n"}));
    EXPECT_TRUE(compare::store_empties_include_list(cursor, {"", "", std::string(130, 'N')}));  // all too long
    EXPECT_FALSE(compare::store_empties_include_list(cursor, {"", "", "*.*"}));
    // The questions above have stored nothing: the list still holds *.CPP.
    // store_empties_include_list tells what a store would do, include_list_empty what the table
    // holds now.
    EXPECT_FALSE(compare::include_list_empty(cursor));
    compare::store_filter_texts(cursor, {"", "", ""});
    EXPECT_TRUE(compare::include_list_empty(cursor));
    // Client 0 has no include table, and a missing table is not an empty list.
    EXPECT_FALSE(compare::include_list_empty(0));
    // A base without an include table takes every file: nothing to ask.
    CloseTable(cursor, compare::kIncludedFilesTable);
    EXPECT_FALSE(compare::store_empties_include_list(cursor, {"", "", ""}));
    EXPECT_FALSE(compare::include_list_empty(cursor));
}

// The engine refuses a base of 1 MiB or more with a box of its own, at every
// try: such a file is not handed to it.
TEST_F(FilterBase, ABaseFileOfOneMebibyteIsNotHandedToTheEngine) {
    store_and_save({"\\A\\", "", ""});
    // resize_file sets the length without regard to the contents, which is enough here because
    // filter_base_too_large goes by size. One byte below the limit passes and the limit itself
    // does not.
    std::filesystem::resize_file(base_path(), compare::kFilterBaseSizeLimit - 1);
    EXPECT_FALSE(compare::filter_base_too_large(base_path()));
    std::filesystem::resize_file(base_path(), compare::kFilterBaseSizeLimit);
    EXPECT_TRUE(compare::filter_base_too_large(base_path()));
    // As a static the counter can be used by a lambda that captures nothing. It is set to 0
    // separately because a static keeps its value when the test is repeated in one process.
    static int boxes;
    boxes = 0;
    platform::observe_boxes([](const char *, const char *) { ++boxes; });
    int32_t other = 0;
    EXPECT_EQ(compare::open_filter_base(other, base_path()), compare::kFilterBaseTooLarge);
    // The second try uses the client the first one handed out and must be refused in the same way,
    // again without a box.
    EXPECT_EQ(compare::open_filter_base(other, base_path()), compare::kFilterBaseTooLarge);
    platform::observe_boxes(nullptr);
    EXPECT_EQ(boxes, 0);
    // The refusal still leaves a usable client, whose lists read as empty.
    EXPECT_NE(other, 0);
    EXPECT_EQ(compare::load_filter_texts(other).directories, "");
    // A file that does not exist is not too large; opening it is left to report that it is
    // missing.
    EXPECT_FALSE(compare::filter_base_too_large(base_path() + ".missing"));
}

TEST_F(FilterBase, WithoutAClientNothingIsStoredAndEveryLineIsCounted) {
    // Two directories and one pattern make three. The empty include text counts for nothing, so
    // the *.* a new base would get is not among the lines reported.
    EXPECT_EQ(compare::store_filter_texts(0, {"\\A\\\r\n\\B\\", "*.BAK", ""}).not_stored, 3u);
    EXPECT_EQ(GetTableInfo(0, compare::kFilterHeadTable), nullptr);
}

TEST_F(FilterBase, WithoutABaseEveryFilePasses) {
    EXPECT_EQ(compare::open_filter_base(cursor, base_path()), -1);
    // No filter table means no restriction, both for a client without a base and for client 0.
    EXPECT_TRUE(passes(cursor, "\\TEMP\\", "A", ".BAK"));
    EXPECT_TRUE(passes(0, "\\TEMP\\", "A", ".BAK"));
    EXPECT_EQ(compare::load_filter_texts(cursor).directories, "");
    int32_t other = 0;
    EXPECT_EQ(compare::open_filter_file(base_path().c_str(), &other), -1);
    // On failure open_filter_file leaves the client at 0, whereas open_filter_base above hands one
    // out even when the file is missing.
    EXPECT_EQ(other, 0);
}

TEST_F(FilterBase, TheBaseIsOpenedOnceAndTriedAgainAfterAFailure) {
    store_and_save({"\\ONE\\", "", ""});
    int32_t first = cursor;
    // A later try with the tables in memory keeps them as they are.
    EXPECT_EQ(compare::store_filter_texts(cursor, {"\\TWO\\", "", ""}).total(), 0u);
    EXPECT_EQ(compare::open_filter_base(cursor, base_path()), TB_OK);
    EXPECT_EQ(cursor, first);
    EXPECT_EQ(compare::load_filter_texts(cursor).directories, "\\TWO\\\r\n");

    // A process whose first try found no file finds it on the next.
    int32_t late = 0;
    // The directory "later" does not exist yet: filter_base_path makes up the path, and the first
    // try has to fail.
    std::string elsewhere = compare::filter_base_path((tree.root() / "later").string());
    EXPECT_EQ(compare::open_filter_base(late, elsewhere), -1);
    // The client given out by the failed try has to be used again by the one that succeeds, so a
    // caller that has noted the number can go on with it.
    int32_t kept = late;
    std::filesystem::create_directory(tree.root() / "later");
    std::filesystem::copy_file(base_path(), elsewhere);
    EXPECT_EQ(compare::open_filter_base(late, elsewhere), TB_OK);
    EXPECT_EQ(late, kept);
    EXPECT_EQ(compare::load_filter_texts(late).directories, "\\ONE\\\r\n");
}

TEST_F(FilterBase, AReopenedBaseTakesLongerListsAndTooLongLinesAreLeftOut) {
    store_and_save({"\\A\\", "*.A", "*.*"});
    int32_t c = reopened();
    std::string many;
    // The directory table comes from the file with a single record, so it has to grow to take 300.
    for (int i = 0; i < 300; ++i) many += "\\DIR" + std::to_string(i) + "\\\r\n";
    // The last of the many lines has its line end, so the 256 X's form a line of their own. It is
    // too long and is left out, without costing any of the 300 before it.
    compare::LeftOutLines left_out = compare::store_filter_texts(c, {many + std::string(256, 'X'), "", ""});
    EXPECT_EQ(left_out.directories_too_long, 1u);
    EXPECT_EQ(left_out.total(), 1u);
    EXPECT_EQ(GetNbRecs(c, compare::kExcludedDirectoriesTable), 300);
    // The empty text replaces the stored *.A, so the excluded files go from one record to none.
    EXPECT_EQ(GetNbRecs(c, compare::kExcludedFilesTable), 0);
}

TEST_F(FilterBase, ATableMissingFromTheBaseIsAddedWhenItGetsLines) {
    store_and_save({"\\A\\", "", ""});
    int32_t c = reopened();
    // Takes one table from the client while the others stay, as if the base had been written
    // without it. The next store has to define it again before it can take *.OBJ.
    CloseTable(c, compare::kExcludedFilesTable);
    EXPECT_EQ(compare::store_filter_texts(c, {"\\A\\", "*.OBJ", ""}).total(), 0u);
    EXPECT_EQ(compare::load_filter_texts(c).excluded, "*.OBJ\r\n");
    EXPECT_EQ(compare::save_filter_base(c, base_path()), TB_OK);
    int32_t again = reopened();
    EXPECT_EQ(compare::load_filter_texts(again).excluded, "*.OBJ\r\n");
    EXPECT_EQ(GetNbRecs(again, compare::kFilterHeadTable), 3);  // listed once
}

TEST_F(FilterBase, AFailedSaveKeepsTheListsInTheTables) {
    store_and_save({"\\A\\", "", ""});
    EXPECT_EQ(compare::store_filter_texts(cursor, {"\\B\\", "", ""}).total(), 0u);
    // Neither "missing" nor "dir" exists, and the save does not create them, so it has to fail.
    std::string nowhere = compare::filter_base_path((tree.root() / "missing" / "dir").string());
    EXPECT_NE(compare::save_filter_base(cursor, nowhere), TB_OK);
    EXPECT_EQ(compare::load_filter_texts(cursor).directories, "\\B\\\r\n");
    EXPECT_FALSE(passes(cursor, "\\B\\", "X", ""));
}

}  // namespace
