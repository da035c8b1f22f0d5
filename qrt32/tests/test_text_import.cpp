// Importing text files into tables and deleting the records they name: the
// line rules, duplicates, the error file, table files and batch files.
#include "test_support.h"

#include "temp_tree.h"

#include "platform/platform.h"
#include "platform/test_seams.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qrt_test::define;
using qrt_test::read_file;
using qrt_test::write_file;

namespace {

constexpr int32_t kClient = 4;

// Runs each import against a small PEOPLE table of one client, with its files in a temporary
// directory; the base class drops all clients before and after each test.
class TextImport : public qrt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = tree.root_text();
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    std::string path(const std::string &name) const { return (fs::path(dir) / name).string(); }

    // "PEOPLE": ID LONG (the key when keys is 1), NAME CSTRING16.
    TableInfo *people(int32_t keys = 1) {
        // A capacity of 1 is no limit, since the tests add up to three records; TB_SORT_NONE
        // leaves the rows in the order they were added.
        define(kClient, "PEOPLE", {"ID", "NAME"}, {"LONG", "CSTRING16"}, 1, TB_SORT_NONE, keys);
        OpenTable(kClient, "PEOPLE", TB_OPEN_NEW);
        return GetTableInfo(kClient, "PEOPLE");
    }

    // Saves PEOPLE as the table file db and closes it; SaveTable's answer.
    static int32_t save_and_close_people(const std::string &db) {
        // SaveTable gets a writable, NUL-terminated copy of the path instead of the string's own
        // bytes.
        std::vector<char> buffer(db.begin(), db.end());
        buffer.push_back('\0');
        const int32_t saved = SaveTable(kClient, "PEOPLE", buffer.data());
        // Closed even when the save failed, so that whatever follows has to go through the table
        // file and not the table in memory.
        CloseTable(kClient, "PEOPLE");
        return saved;
    }

    // The records as comma-separated text, numbered from 1. A LONG, a comma and a CSTRING16 stay
    // far below the 128 bytes of the buffer.
    static std::vector<std::string> rows(TableInfo *t) {
        std::vector<std::string> out;
        char text[128];
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i) {
            TbGetASCIIRecord(t, i, text, 0, ',');
            out.emplace_back(text);
        }
        return out;
    }

    test_tree::TempTree tree;
    std::string dir;
};

using Rows = std::vector<std::string>;

TEST_F(TextImport, LinesAddRecordsAndWrongTokenCountsAddNothing) {
    TableInfo *t = people();
    EXPECT_EQ(AddASCIIRecord(t, "1;ann\r\n", ';', 1), TB_OK);
    // Two fields need exactly two tokens. Three tokens here and one in the next call still answer
    // TB_OK, so only the row list shows that nothing was added.
    EXPECT_EQ(AddASCIIRecord(t, "2;bob;extra\r\n", ';', 1), TB_OK);
    EXPECT_EQ(AddASCIIRecord(t, "3\r\n", ';', 1), TB_OK);
    EXPECT_EQ(rows(t), (Rows{"1,ann"}));

    write_file(path("in.txt"), "// people\r\n2;bob\r\n3;cy;extra\r\n4\r\n");
    // Planted so that the check at the end proves the import removes an old error file, not merely
    // that it writes none.
    write_file(path("in.ERR"), "1;an earlier run's error\r\n");
    EXPECT_EQ(ImportASCII2Table(path("in.txt").c_str(), t, ';', 1), TB_OK);
    EXPECT_EQ(rows(t), (Rows{"1,ann", "2,bob"}));
    // Wrong counts are not errors: a clean import leaves no error file, not
    // even an earlier run's.
    EXPECT_FALSE(fs::exists(path("in.ERR")));
}

TEST_F(TextImport, ReplacedDuplicateAnswersMinusOneAndGoesToTheErrorFile) {
    TableInfo *t = people(1);
    // The third line repeats ID 1, so "anna" takes the place of "ann" in the first record and the
    // count stays at 2.
    write_file(path("in.txt"), "1;ann\r\n2;bob\r\n1;anna\r\n// after\r\n");
    EXPECT_EQ(ImportASCII2Table(path("in.txt").c_str(), t, ';', 1), -1);
    EXPECT_EQ(rows(t), (Rows{"1,anna", "2,bob"}));
    // The comment after the replaced line keeps its result and follows it.
    EXPECT_EQ(read_file(path("in.ERR")), "1;anna\r\n// after\r\n");
    // Without key fields there are no duplicates.
    CloseTable(kClient, "PEOPLE");
    TableInfo *plain = people(0);
    // The same file now gives three records: with no key field the second ID 1 is simply added.
    EXPECT_EQ(ImportASCII2Table(path("in.txt").c_str(), plain, ';', 1), TB_OK);
    EXPECT_EQ(TbGetNbRecs(plain), 3);
    EXPECT_EQ(TbIsDuplicateRecord(plain, TbGetRecordAddress(plain, 1)), 0);
}

TEST_F(TextImport, LongLinesAreRefusedWholeAndCopiedToTheErrorFile) {
    TableInfo *t = people(0);
    // 6004 bytes with the line end. The "2;bob" after it has no line end at all and must still be
    // imported, which also makes the final answer TB_OK.
    std::string long_line = "7;" + std::string(6000, 'n') + "\r\n";
    write_file(path("in.txt"), "1;ann\r\n" + long_line + "2;bob");
    EXPECT_EQ(ImportASCII2Table(path("in.txt").c_str(), t, ';', 1), TB_OK);
    EXPECT_EQ(rows(t), (Rows{"1,ann", "2,bob"}));
    // The error file has to hold the line in one piece, line end included; a line cut into parts
    // would not compare equal.
    EXPECT_EQ(read_file(path("in.ERR")), long_line);
}

TEST_F(TextImport, ErrorFileIsNamedFromTheTextFilesOwnName) {
    fs::create_directory(path("MY.DIR"));
    struct Case {
        std::string text, error;  // "" when there is none
    } cases[] = {
        {"MY.DIR/DATA.TXT", "MY.DIR/DATA.ERR"},
        {"MY.DIR/DATA", "MY.DIR/DATA.ERR"},
        {"MY.DIR/A.B.TXT", "MY.DIR/A.B.ERR"},
        {"MY.DIR/.DATA", ""},
        {"MY.DIR/X.ERR", ""},  // would be the text file itself
    };
    // Every text file repeats ID 1, so each round answers -1 and has one line, "1;b", to report,
    // whether or not an error file can be named.
    for (const Case &c : cases) {
        TableInfo *t = people(1);
        write_file(path(c.text), "1;a\r\n1;b\r\n");
        EXPECT_EQ(ImportASCII2Table(path(c.text).c_str(), t, ';', 1), -1) << c.text;
        if (!c.error.empty()) {
            EXPECT_EQ(read_file(path(c.error)), "1;b\r\n") << c.text;
        }
        // Matters most for X.ERR, where writing the error file would overwrite the very text being
        // imported.
        EXPECT_EQ(read_file(path(c.text)), "1;a\r\n1;b\r\n") << c.text;
        // The next round needs an empty table: with ID 1 left over, its first line would already
        // count as a duplicate.
        CloseTable(kClient, "PEOPLE");
    }
    // This name would come from cutting at the directory's dot, as a search through the whole path
    // does for MY.DIR/DATA.
    EXPECT_FALSE(fs::exists(path("MY.ERR")));
    EXPECT_FALSE(fs::exists(path("MY.DIR/.ERR")));
    EXPECT_EQ(ImportASCII2Table(path("missing.txt").c_str(), people(), ';', 1), -1);
}

TEST_F(TextImport, DeletingTheRecordsALineNames) {
    TableInfo *t = people(1);
    for (const char *line : {"1;a", "2;b", "3;c"}) AddASCIIRecord(t, line, ';', 1);
    // Records are found by key alone: "2;whatever" removes "2,b" although the names differ. ID 9
    // matches nothing, which is no error.
    write_file(path("del.txt"), "2;whatever\r\n9;none\r\n");
    EXPECT_EQ(DeleteASCIIInTable(kClient, path("del.txt").c_str(), t, ';', 1), TB_OK);
    EXPECT_EQ(rows(t), (Rows{"1,a", "3,c"}));
    // Deleting needs a table open for writing.
    t->openMode = TB_OPEN_READ;
    EXPECT_EQ(DeleteASCIIRecord(kClient, t, "1;a", ';', 1), TB_ERR_NOT_WRITABLE);
    // The client has no table NOPE, yet both calls answer TB_OK, so that answer doesn't prove that
    // a table was changed.
    EXPECT_EQ(DeleteASCIIInQRTTable(kClient, path("del.txt").c_str(), "NOPE", ';', 1), TB_OK);
    EXPECT_EQ(ImportASCII2QRTTable(kClient, path("del.txt").c_str(), "NOPE", ';', 1), TB_OK);
}

TEST_F(TextImport, TableFileIsLoadedChangedSavedAndClosed) {
    TableInfo *t = people(1);
    AddASCIIRecord(t, "1;a", ';', 1);
    std::string db = path("people.db");
    ASSERT_EQ(save_and_close_people(db), TB_OK);

    write_file(path("in.txt"), "2;b\r\n3;c\r\n");
    EXPECT_EQ(ImportASCII2QRTFile(kClient, path("in.txt").c_str(), db.c_str(), ';', 1), TB_OK);
    // The import loaded the table into this client to change it and must not leave it open there.
    EXPECT_EQ(GetTableInfo(kClient, "PEOPLE"), nullptr);
    write_file(path("del.txt"), "1;a\r\n");
    EXPECT_EQ(DeleteASCIIInQRTFile(kClient, path("del.txt").c_str(), db.c_str(), ';', 1), TB_OK);
    char name[32] = "";
    // fOpenTable puts the name the table was loaded under into the buffer; the lookup and the
    // close below go by it.
    ASSERT_EQ(fOpenTable(kClient, db.c_str(), name, TB_OPEN_READ), TB_OK);
    EXPECT_EQ(rows(GetTableInfo(kClient, name)), (Rows{"2,b", "3,c"}));
    CloseTable(kClient, name);

    // A missing text file is told and the table file stays as it was.
    std::string before = read_file(db);
    EXPECT_EQ(ImportASCII2QRTFile(kClient, path("none.txt").c_str(), db.c_str(), ';', 1), -1);
    EXPECT_EQ(read_file(db), before);
    // Here the text file exists and the table file doesn't, which gives an error of its own
    // instead of -1.
    EXPECT_EQ(ImportASCII2QRTFile(kClient, path("in.txt").c_str(), path("none.db").c_str(), ';', 1),
              TB_ERR_NO_FILE);
}

// A replaced record as the last line answers -1 like a missing text file, but
// the import it ends is still saved.
TEST_F(TextImport, TableFileIsSavedWhenTheLastLineReplacesARecord) {
    TableInfo *t = people(1);
    AddASCIIRecord(t, "1;a", ';', 1);
    std::string db = path("people.db");
    ASSERT_EQ(save_and_close_people(db), TB_OK);

    // "1;z" replaces "1,a" on the last line. Imported into an open table this would answer -1; the
    // table file call answers TB_OK, and the reloaded rows prove the save.
    write_file(path("in.txt"), "2;b\r\n1;z\r\n");
    EXPECT_EQ(ImportASCII2QRTFile(kClient, path("in.txt").c_str(), db.c_str(), ';', 1), TB_OK);
    EXPECT_EQ(GetTableInfo(kClient, "PEOPLE"), nullptr);
    char name[32] = "";
    ASSERT_EQ(fOpenTable(kClient, db.c_str(), name, TB_OPEN_READ), TB_OK);
    EXPECT_EQ(rows(GetTableInfo(kClient, name)), (Rows{"1,z", "2,b"}));
    CloseTable(kClient, name);
}

// The boxes that batch files show, caught.
std::vector<std::pair<std::string, std::string>> boxes;
// A plain function, because the observer is passed as a function pointer; the boxes therefore
// collect in a variable outside the fixture.
void catch_box(const char *text, const char *caption) { boxes.emplace_back(text, caption); }

TEST_F(TextImport, BatchLinesKeepEveryCharacterOfTheirPaths) {
    // A directory name that the strict token mode would spoil; on Windows
    // the paths also begin with a drive and its colon.
    fs::create_directory(path("Program Files (x86)~&"));
    std::string in = path("Program Files (x86)~&/a.txt"), db = path("Program Files (x86)~&/a.db");
    people(1);
    ASSERT_EQ(save_and_close_people(db), TB_OK);
    write_file(in, "5;eve\r\n");
    // The comment and the line with a single token are passed over without an error, and the
    // blanks around both paths are dropped while those inside them stay.
    write_file(path("batch.txt"), "// import\r\n  " + in + " ; " + db + " \r\nonly one token\r\n");
    EXPECT_EQ(BatchImport(kClient, path("batch.txt").c_str()), TB_OK);
    char name[32] = "";
    ASSERT_EQ(fOpenTable(kClient, db.c_str(), name, TB_OPEN_READ), TB_OK);
    EXPECT_EQ(rows(GetTableInfo(kClient, name)), (Rows{"5,eve"}));
    CloseTable(kClient, name);

    // Quotes around the paths are taken off. The text file still holds "5;eve", so the delete
    // removes the one record just imported.
    write_file(path("batch.txt"), "\"" + in + "\";\"" + db + "\"\r\n");
    EXPECT_EQ(BatchDelete(kClient, path("batch.txt").c_str()), TB_OK);
    ASSERT_EQ(fOpenTable(kClient, db.c_str(), name, TB_OPEN_READ), TB_OK);
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kClient, name)), 0);
}

TEST_F(TextImport, UnopenableBatchFileIsToldInABox) {
    // The list outlives a single test, so it is emptied before the observer is set.
    boxes.clear();
    platform::observe_boxes(catch_box);
    std::string missing = path("missing.bat");
    EXPECT_EQ(BatchImport(kClient, missing.c_str()), -1);
    EXPECT_EQ(BatchDelete(kClient, missing.c_str()), -1);
    EXPECT_EQ(BatchBaseImport(kClient, missing.c_str()), -1);
    EXPECT_EQ(BatchBaseDelete(kClient, missing.c_str()), -1);
    // Taken out again before the checks, so that boxes shown by later tests don't land in this
    // list.
    platform::observe_boxes(nullptr);
    using Box = std::pair<std::string, std::string>;
    // One box for each call, in call order: the text names the function that failed and the
    // caption is the path it was given.
    EXPECT_EQ(boxes, (std::vector<Box>{{"BatchImport Unable to Open file !! ", missing},
                                       {"BatchDelete Unable to Open file !! ", missing},
                                       {"BatchBaseImport Unable to Open file !! ", missing},
                                       {"BatchBaseDelete Unable to Open file !! ", missing}}));
}

}  // namespace
