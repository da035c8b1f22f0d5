// Exporting tables as text: file names, line form, whole long lines, safe
// replacement, and export-import round trips of every field type.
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

namespace {

// Definition, opening, lookup and export must name the same client, since a table is found by
// client number and name together.
constexpr int32_t kClient = 5;

// The temporary directory is the current one for the length of a test: ExportTable2ASCII is given
// no directory, and the tests look for its file through path(), which points into that same
// directory. ExportTable2ASCIIFile gets a full path instead.
class TextExport : public qrt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = tree.root_text();
        // Read before the change below, or TearDown would go back to the temporary directory
        // itself.
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the process has left the directory before the
        // destructor of tree runs; Windows refuses to remove a current directory.
        fs::current_path(previous);
        EngineTest::TearDown();
    }
    std::string path(const std::string &name) const { return (fs::path(dir) / name).string(); }

    // A table of the fields and types given, with one record per row of
    // field texts (set with SetValue).
    TableInfo *table(const char *name, std::initializer_list<const char *> fields,
                     std::initializer_list<const char *> types,
                     std::vector<std::vector<std::string>> rows) {
        define(kClient, name, fields, types);
        OpenTable(kClient, name, TB_OPEN_NEW);
        TableInfo *t = GetTableInfo(kClient, name);
        // A field for which a row gives no text keeps these zero bytes.
        std::vector<uint8_t> blank(t->recordSize, 0);
        for (const auto &row : rows) {
            TbAddRecord(t, blank.data(), t->recordSize, TB_ADD_LAST);
            // The record was added last, so TbGetNbRecs is its number. Fields count from 1, hence
            // f + 1.
            for (size_t f = 0; f < row.size(); ++f)
                EXPECT_EQ(TbSetValue(t, nullptr, static_cast<int32_t>(f + 1), TbGetNbRecs(t),
                                     row[f].c_str(), 0),
                          TB_OK);
        }
        return t;
    }

    test_tree::TempTree tree;
    std::string dir;
    fs::path previous;
};

TEST_F(TextExport, LinesEndInCrLfAndTheFileIsNamedFromTheTable) {
    table("CUSTOMERLIST", {"A", "B", "C"}, {"LONG", "CSTRING8", "WORD"}, {{"1", "ab", "2"}, {"3", "", "4"}});
    EXPECT_EQ(ExportTable2ASCII(kClient, "CUSTOMERLIST", ','), TB_OK);
    // The twelve letters of the table name are cut to the first eight, CUSTOMER, before .TXT. The
    // empty B of the second row leaves two commas side by side, so that 4 stays in the third
    // column.
    EXPECT_EQ(read_file(path("CUSTOMER.TXT")), "1,ab,2\r\n3,,4\r\n");
    // Separator 0 means ";"; an empty table still makes its file.
    EXPECT_EQ(ExportTable2ASCII(kClient, "CUSTOMERLIST", 0), TB_OK);
    // The second export replaces the file; had it appended, the comma lines would still come
    // first.
    EXPECT_EQ(read_file(path("CUSTOMER.TXT")), "1;ab;2\r\n3;;4\r\n");
    table("EMPTY", {"A"}, {"LONG"}, {});
    EXPECT_EQ(ExportTable2ASCII(kClient, "EMPTY", ';'), TB_OK);
    EXPECT_TRUE(fs::exists(path("EMPTY.TXT")));
    EXPECT_EQ(read_file(path("EMPTY.TXT")), "");
    // An unknown table writes nothing.
    EXPECT_EQ(ExportTable2ASCIIFile(kClient, "NOPE", path("nope.txt").c_str(), ';'), TB_OK);
    // The call answers TB_OK, so the absent file is the one sign that nothing was exported.
    EXPECT_FALSE(fs::exists(path("nope.txt")));
}

TEST_F(TextExport, TableNamesNeverLeadOutOfTheDirectory) {
    // The colon and both backslashes become underscores. The two dots stay, but with no separator
    // beside them they are plain characters of one file name.
    table("X:\\..\\Y", {"A"}, {"LONG"}, {{"7"}});
    EXPECT_EQ(ExportTable2ASCII(kClient, "X:\\..\\Y", ';'), TB_OK);
    EXPECT_EQ(read_file(path("X__.._Y.TXT")), "7\r\n");
}

TEST_F(TextExport, LongRecordLinesAreWrittenWhole) {
    std::string text(9000, 'w');
    // Both texts fill their fields exactly, so the line has 9000 + 1 + 9000 + 1 + 1 characters and
    // its CR LF, 18004 in all.
    table("LONG", {"A", "B", "C"}, {"CSTRING9000", "CSTRING9000", "LONG"}, {{text, text, "5"}});
    EXPECT_EQ(ExportTable2ASCIIFile(kClient, "LONG", path("long.txt").c_str(), '\t'), TB_OK);
    EXPECT_EQ(read_file(path("long.txt")), text + "\t" + text + "\t5\r\n");
}

TEST_F(TextExport, FailedExportLeavesThePreviousFile) {
    table("T", {"A"}, {"CSTRING100"}, {{"new"}});
    qrt_test::write_file(path("t.txt"), "previous\r\n");
    platform::fail_write_after(1);
    EXPECT_EQ(ExportTable2ASCIIFile(kClient, "T", path("t.txt").c_str(), ';'), TB_ERR_DISK_FULL);
    // Set back before the checks, because the setting belongs to the platform layer and does not
    // end with the fixture.
    platform::fail_write_after(0);
    EXPECT_EQ(read_file(path("t.txt")), "previous\r\n");
    // One entry means that the failed export left no partial or temporary file beside t.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TextExport, EveryFieldTypeSurvivesARoundTripByteForByte) {
    // Values whose text form is exact.
    std::initializer_list<const char *> types = {
        "BYTE",     "WORD",       "INTEGER",   "SHORT",      "LONG",  "LONGINT", "CHAR",
        "REAL",     "FLOAT",      "DOUBLE",    "CSTRING12",  "PSTRING12", "STRING12",
        "BUFFBYTE12"};
    std::initializer_list<const char *> names = {"F1", "F2", "F3", "F4", "F5", "F6", "F7",
                                                 "F8", "F9", "F10", "F11", "F12", "F13", "F14"};
    // INTEGER gets a positive value on purpose: -1234 would be exported unsigned as 64302, which
    // is beyond the range TbSetValue takes for that type, and would come back as 0. The second
    // record covers zeros and empty texts.
    TableInfo *original = table(
        "ORIG", names, types,
        {{"200", "65535", "1234", "-1234", "-2147483647", "99", "x", "-12.5", "0.25",
          "-1.125", "hello world", "pascal", "counted", "bytes"},
         {"0", "0", "0", "0", "0", "0", "", "0", "0", "0", "", "", "", ""}});
    ASSERT_EQ(ExportTable2ASCIIFile(kClient, "ORIG", path("all.txt").c_str(), ';'), TB_OK);
    define(kClient, "COPY", names, types);
    OpenTable(kClient, "COPY", TB_OPEN_NEW);
    TableInfo *copy = GetTableInfo(kClient, "COPY");
    // Token mode 0 keeps CR and LF in a token. The last field has 12 bytes for the 5 of "bytes",
    // so a line ending carried into it would show in the comparison below.
    ASSERT_EQ(ImportASCII2Table(path("all.txt").c_str(), copy, ';', 0), TB_OK);
    ASSERT_EQ(TbGetNbRecs(copy), 2);
    // Whole fields are compared, including the bytes behind a short text. Records and fields count
    // from 1, but fieldSizes from 0.
    for (uint16_t i = 1; i <= 2; ++i)
        for (uint16_t f = 1; f <= original->fieldCount; ++f)
            EXPECT_EQ(std::memcmp(TbGetFieldAddress(original, i, f), TbGetFieldAddress(copy, i, f),
                                  original->fieldSizes[f - 1]),
                      0)
                << "record " << i << ", field " << f << ": " << read_file(path("all.txt"));
}

}  // namespace
