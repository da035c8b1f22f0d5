// Whole bases as text: every member exported to and imported from its .TXT
// file, the dialog's job on a base container, and base batch files.
#include "base_fixture.h"

#include "src/bases/base_text_job.h"
#include "src/text/exact_text.h"

#include <iterator>
#include <string>
#include <vector>

using qrt::BaseTextFunction;
using qrt::BaseTextStep;
using qrt_test::read_file;
using qrt_test::write_file;

namespace {

class BaseText : public qrt_test::BaseTest {
protected:
    void TearDown() override {
        platform::set_current_directory(start_dir.c_str());
        BaseTest::TearDown();
    }
    void enter_scratch() { platform::set_current_directory(dir.c_str()); }

    // The container name.MBF of the base `name` with members of `records`
    // records each (as the fixture's member() makes them).
    void write_container(const std::string &name, std::initializer_list<std::string> members,
                         int records = 3) {
        new_base(name);
        for (const std::string &id : members) {
            add_member(name, id, id + ".DB");
            member(id, records--);
        }
        ASSERT_EQ(MBFWriteAllInOne(kClient, path(name + ".MBF").c_str()), 0);
        AllClientDone();
    }
    uint16_t records_in(const std::string &file, const std::string &table) {
        EXPECT_EQ(OpenMBase(kClient, path(file).c_str(), TB_OPEN_UPDATE), 0);
        uint16_t count = GetNbRecs(kClient, table.c_str());
        AllClientDone();
        return count;
    }
};

TEST_F(BaseText, DialogJobExportsEveryMemberAndImportsThemBack) {
    write_container("SHOP", {"A", "B"});
    enter_scratch();
    EXPECT_EQ(qrt::base_head_name(path("shop.mbf").c_str()), "SHOP");

    EXPECT_EQ(qrt::run_base_text(BaseTextFunction::Export, path("SHOP.MBF").c_str(), '\t', 9),
              BaseTextStep::Done);
    EXPECT_EQ(read_file(path("A.TXT")), "1\tA 1\r\n2\tA 2\r\n3\tA 3\r\n");
    EXPECT_EQ(read_file(path("B.TXT")), "1\tB 1\r\n2\tB 2\r\n");
    EXPECT_FALSE(client_has_tables(1));  // the job's client is closed again

    write_file(path("A.TXT"), "2\tchanged\r\n7\tA 7\r\n");
    EXPECT_EQ(qrt::run_base_text(BaseTextFunction::Import, path("SHOP.MBF").c_str(), '\t', 9),
              BaseTextStep::Done);
    ASSERT_EQ(OpenMBase(kClient, path("SHOP.MBF").c_str(), TB_OPEN_UPDATE), 0);
    TableInfo *a = GetTableInfo(kClient, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TbGetNbRecs(a), 4);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 2, 2)), "changed");
    EXPECT_EQ(read_file(path("A.ERR")), "2\tchanged\r\n");  // the replaced record
    EXPECT_EQ(GetNbRecs(kClient, "B"), 2);
}

TEST_F(BaseText, DialogJobTellsWhichStepFailed) {
    enter_scratch();
    EXPECT_EQ(qrt::run_base_text(BaseTextFunction::Export, path("NONE.MBF").c_str(), ';', 9),
              BaseTextStep::Open);
    EXPECT_EQ(qrt::base_text_failure(BaseTextStep::Open, "C:\\NONE.MBF"),
              "Unable to open the base C:\\NONE.MBF");
    // A member whose text file is missing fails the import; the rest is saved.
    write_container("SHOP", {"A", "B"});
    write_file(path("B.TXT"), "5;B 5\r\n");
    EXPECT_EQ(qrt::run_base_text(BaseTextFunction::Import, path("SHOP.MBF").c_str(), ';', 9),
              BaseTextStep::Import);
    EXPECT_EQ(records_in("SHOP.MBF", "B"), 3);
}

// A member of every text type (a CHAR and a WORD beside them), its records
// holding every byte a text field may hold at every place of a line: the
// separator, CR, LF, quotes, blanks at the start, "//" at the start, bytes
// above 127, and NUL inside the counted texts.
class BaseTextRoundTrip : public BaseText {
protected:
    static constexpr int kRecords = 256;
    static constexpr int kRecordSize = 4 * 24 + 1 + 2;

    TableInfo *texts_base() {
        new_base("RT");
        add_member("RT", "TEXTS", "TEXTS.DB", 6);
        EXPECT_EQ(qrt_test::define(kClient, "TEXTS",
                                   {"Text", "Counted", "Held", "Buffer", "Letter", "Number"},
                                   {"CSTRING24", "PSTRING23", "STRING23", "BUFFBYTE24", "CHAR", "WORD"},
                                   kRecords + 1),
                  0);
        EXPECT_EQ(OpenTable(kClient, "TEXTS", TB_OPEN_NEW), 0);
        return GetTableInfo(kClient, "TEXTS");
    }
    // length bytes from a cycle through first..255, starting at its i-th.
    static std::string run(int first, int i, size_t length) {
        std::string out;
        for (size_t k = 0; k < length; ++k)
            out.push_back(static_cast<char>(first + (i + k) % (256 - first)));
        return out;
    }
    static std::vector<std::string> images() {
        static const char *const first_texts[] = {"  lead", "//not a comment", "AB*CD", "ABCDEF~1",
                                                  "x\r", "\r\n", "\x10" "3B", "\"q\"", "", " ",
                                                  ";,\t ", "C:\\DIR\\F.TXT"};
        std::vector<std::string> out;
        for (int i = 0; i < kRecords; ++i) {
            std::string record(kRecordSize, '\0');
            size_t length = static_cast<size_t>(i % 24);
            std::string text = run(1, i, length < 24 ? length : 23);
            if (i < static_cast<int>(std::size(first_texts))) text = first_texts[i];
            record.replace(0, text.size(), text);
            std::string counted = run(0, i * 7, length < 23 ? length : 23);
            record[24] = static_cast<char>(counted.size());
            record.replace(25, counted.size(), counted);
            std::string held = run(0, i * 11 + 3, 23 - length);
            record[48] = static_cast<char>(held.size());
            record.replace(49, held.size(), held);
            std::string buffer = run(1, i * 13 + 5, 24 - length);
            record.replace(72, buffer.size(), buffer);
            record[96] = static_cast<char>(i);
            qrt_test::put_word(reinterpret_cast<uint8_t *>(&record[97]), i * 257);
            out.push_back(record);
        }
        return out;
    }
};

TEST_F(BaseTextRoundTrip, ExportedBaseImportsBackByteForByte) {
    enter_scratch();
    const std::vector<std::string> wanted = images();
    for (char separator : {';', ',', ' ', '\t', 'A'}) {  // 'A': a separator that is a hex digit
        SCOPED_TRACE(testing::Message() << "separator " << int(separator));
        TableInfo *t = texts_base();
        for (const std::string &record : wanted)
            ASSERT_EQ(TbAddRecord(t, record.data(), kRecordSize, TB_ADD_LAST), 0);
        ASSERT_EQ(ExportBase2ASCII(kClient, "RT", separator), TB_OK);
        AllClientDone();

        t = texts_base();
        EXPECT_EQ(ImportASCII2Base(kClient, "RT", separator), TB_OK);
        ASSERT_EQ(TbGetNbRecs(t), kRecords);
        for (int i = 0; i < kRecords; ++i) {
            const char *got = static_cast<const char *>(TbGetRecordAddress(t, i + 1));
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(std::string(got, kRecordSize), wanted[i]) << "record " << i + 1;
        }
        EXPECT_FALSE(std::filesystem::exists(path("TEXTS.ERR")));  // nothing failed
        AllClientDone();
    }
}

// Text that only letters, digits and a few marks make up is written as it
// always was, and a file written by hand (or by another program) is read as
// it always was: its colons, stars and tildes dropped.
TEST_F(BaseTextRoundTrip, PlainTextAndFilesWrittenByHandAreReadAsBefore) {
    enter_scratch();
    new_base("SHOP");
    add_member("SHOP", "A", "A.DB");
    member("A", 2);
    ASSERT_EQ(ExportBase2ASCII(kClient, "SHOP", ';'), TB_OK);
    EXPECT_EQ(read_file(path("A.TXT")), "1;A 1\r\n2;A 2\r\n");

    write_file(path("A.TXT"), "7;AB*CD\r\n8;ABCDEF~1\r\n9;C:\\X\r\n");
    EXPECT_EQ(ImportASCII2Base(kClient, "SHOP", ';'), TB_OK);
    TableInfo *a = GetTableInfo(kClient, "A");
    ASSERT_EQ(TbGetNbRecs(a), 5);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 3, 2)), "ABCD");
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 4, 2)), "ABCDEF1");
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 5, 2)), "C\\X");
}

// A line that begins with the separator blank loses its first field to
// mode 1: such a member is exact text too.
TEST_F(BaseTextRoundTrip, AnEmptyFirstFieldBeforeABlankSeparatorComesBack) {
    enter_scratch();
    new_base("RT");
    add_member("RT", "PAIR", "PAIR.DB");
    ASSERT_EQ(qrt_test::define(kClient, "PAIR", {"First", "Second"}, {"CSTRING8", "CSTRING8"}, 2), 0);
    ASSERT_EQ(OpenTable(kClient, "PAIR", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(kClient, "PAIR");
    const std::string record = std::string(8, '\0') + "x" + std::string(7, '\0');
    ASSERT_EQ(TbAddRecord(t, record.data(), 16, TB_ADD_LAST), 0);
    ASSERT_EQ(ExportBase2ASCII(kClient, "RT", ' '), TB_OK);
    ASSERT_EQ(TbDeleteRecord(t, 1), 0);
    EXPECT_EQ(ImportASCII2Base(kClient, "RT", ' '), TB_OK);
    ASSERT_EQ(TbGetNbRecs(t), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(TbGetRecordAddress(t, 1)), 16), record);
}

// Exact text keeps a record longer than the plain import's line buffer, and
// refuses a damaged line (into the error file, and the import's answer)
// rather than store what it did not say.
TEST_F(BaseTextRoundTrip, LongRecordsComeBackAndDamagedLinesAreRefused) {
    enter_scratch();
    new_base("RT");
    add_member("RT", "LONG", "LONG.DB");
    ASSERT_EQ(qrt_test::define(kClient, "LONG", {"Number", "Text"}, {"WORD", "CSTRING6000"}, 2), 0);
    ASSERT_EQ(OpenTable(kClient, "LONG", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(kClient, "LONG");
    std::string record(6002, '\0');
    record[0] = 1;
    record.replace(2, 5999, std::string(5999, ';'));
    ASSERT_EQ(TbAddRecord(t, record.data(), 6002, TB_ADD_LAST), 0);
    ASSERT_EQ(ExportBase2ASCII(kClient, "RT", ';'), TB_OK);
    ASSERT_EQ(TbDeleteRecord(t, 1), 0);
    EXPECT_EQ(ImportASCII2Base(kClient, "RT", ';'), TB_OK);
    ASSERT_EQ(TbGetNbRecs(t), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(TbGetRecordAddress(t, 1)), 6002), record);

    const struct {
        std::string line;
        int32_t code;
    } damaged[] = {{"3;a\x10" "3", TB_ERR_BAD_FILE},
                   {"4;a\x10" "zz", TB_ERR_BAD_FILE},
                   {"5;a;b", TB_ERR_BAD_FILE},
                   {"6", TB_ERR_BAD_FILE},
                   {"7;" + std::string(20000, 'a'), TB_ERR_SIZE}};  // longer than any record gives
    uint16_t count = TbGetNbRecs(t);
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.line.substr(0, 20));
        write_file(path("LONG.TXT"), std::string(qrt::kExactTextMark) + "2;fine\r\n" + c.line + "\r\n");
        EXPECT_EQ(ImportASCII2Base(kClient, "RT", ';'), c.code);
        EXPECT_EQ(read_file(path("LONG.ERR")), c.line + "\r\n");
        EXPECT_EQ(TbGetNbRecs(t), ++count);  // "2;fine" only
    }
}

TEST_F(BaseText, SeparatorChoices) {
    struct Case {
        const char *choice;
        char separator;
    } cases[] = {{";", ';'}, {",", ','}, {"TAB", '\t'}, {"SPACE", ' '}, {"|x", '|'},
                 {"", ';'},  {"LONG", ';'}, {nullptr, ';'}};
    for (const Case &c : cases)
        EXPECT_EQ(qrt::separator_of_choice(c.choice), c.separator) << (c.choice ? c.choice : "null");
}

TEST_F(BaseText, UnknownHeadAndUndefinedMembersAreLeftAlone) {
    enter_scratch();
    EXPECT_EQ(ExportBase2ASCII(kClient, "NOPE", ';'), TB_OK);
    EXPECT_EQ(ImportASCII2Base(kClient, "NOPE", ';'), TB_OK);
    new_base("FOLVANE");
    add_member("FOLVANE", "GHOST", "GHOST.DB");
    EXPECT_EQ(ExportBase2ASCII(kClient, "FOLVANE", ';'), TB_OK);
    EXPECT_EQ(ImportASCII2Base(kClient, "FOLVANE", ';'), TB_OK);
    EXPECT_FALSE(std::filesystem::exists(path("GHOST.TXT")));
}

TEST_F(BaseText, BaseBatchSavesEveryBaseItChanged) {
    write_container("X", {"A"});
    write_container("Y", {"C"}, 1);
    write_file(path("in a.txt"), "4;A 4\r\n5;A 5\r\n");
    write_file(path("in c.txt"), "9;C 9\r\n");
    write_file(path("batch.txt"), "// before any base: left out\r\n" + path("in a.txt") + ";A\r\n" +
                                      "BASE;" + path("X.MBF") + "\r\n" + path("in a.txt") + ";A\r\n" +
                                      path("in c.txt") + ";C\r\n" +  // not in this base
                                      "BASE;" + path("Y.MBF") + "\r\n" + path("in c.txt") + ";C\r\n");
    EXPECT_EQ(BatchBaseImport(kClient, path("batch.txt").c_str()), TB_OK);
    AllClientDone();
    EXPECT_EQ(records_in("X.MBF", "A"), 5);
    EXPECT_EQ(records_in("Y.MBF", "C"), 2);

    write_file(path("batch.txt"), "BASE;" + path("X.MBF") + "\r\n" + path("in a.txt") + ";A\r\n" +
                                      "BASE;" + path("NONE.MBF") + "\r\n" + path("in a.txt") + ";A\r\n");
    EXPECT_EQ(BatchBaseDelete(kClient, path("batch.txt").c_str()), TB_OK);
    AllClientDone();
    EXPECT_EQ(records_in("X.MBF", "A"), 3);
}

// A base batch reads a whole-base export's file back exactly too, and its
// deletes match the exported records exactly.
TEST_F(BaseText, BaseBatchReadsTheExportsExactTextBack) {
    write_container("X", {"A"}, 0);
    ASSERT_EQ(OpenMBase(kClient, path("X.MBF").c_str(), TB_OPEN_UPDATE), 0);
    TableInfo *a = GetTableInfo(kClient, "A");
    uint8_t record[22] = {7};
    std::memcpy(record + 2, "C:\\A*B;~\"q\"", 11);
    ASSERT_EQ(TbAddRecord(a, record, 22, TB_ADD_LAST), 0);
    enter_scratch();
    ASSERT_EQ(ExportBase2ASCII(kClient, "X", ';'), TB_OK);
    AllClientDone();

    write_file(path("batch.txt"), "BASE;" + path("X.MBF") + "\r\n" + path("A.TXT") + ";A\r\n");
    EXPECT_EQ(BatchBaseImport(kClient, path("batch.txt").c_str()), TB_OK);
    AllClientDone();
    ASSERT_EQ(OpenMBase(kClient, path("X.MBF").c_str(), TB_OPEN_UPDATE), 0);
    a = GetTableInfo(kClient, "A");
    ASSERT_EQ(TbGetNbRecs(a), 1);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 1, 2)), "C:\\A*B;~\"q\"");
    AllClientDone();
    EXPECT_EQ(BatchBaseDelete(kClient, path("batch.txt").c_str()), TB_OK);
    AllClientDone();
    EXPECT_EQ(records_in("X.MBF", "A"), 0);
}

// CUSTOMERS and CUSTOMERORDERS would share CUSTOMER.TXT: the later one gets
// a file of its own, one that no other member's name gives (CUSTOM~1 is
// taken by a member's own name), and import reads each file back into the
// member that wrote it.
TEST_F(BaseText, MembersWhoseNamesShareAFileGetFilesOfTheirOwn) {
    write_container("SHOP", {"CUSTOMERS", "CUSTOMERORDERS", "CUSTOM~1", "ITEMS"}, 4);
    enter_scratch();
    ASSERT_EQ(OpenMBase(kClient, path("SHOP.MBF").c_str(), TB_OPEN_UPDATE), 0);
    EXPECT_EQ(ExportBase2ASCII(kClient, "SHOP", ';'), TB_OK);
    EXPECT_EQ(read_file(path("CUSTOMER.TXT")), "1;CUSTOMERS 1\r\n2;CUSTOMERS 2\r\n3;CUSTOMERS 3\r\n4;CUSTOMERS 4\r\n");
    EXPECT_EQ(read_file(path("CUSTOM~2.TXT")), "1;CUSTOMERORDERS 1\r\n2;CUSTOMERORDERS 2\r\n3;CUSTOMERORDERS 3\r\n");
    // "~" is not plain text: its file is exact text, and comes back whole.
    EXPECT_EQ(read_file(path("CUSTOM~1.TXT")), "//QRT32 EXACT TEXT\r\n1;CUSTOM~1 1\r\n2;CUSTOM~1 2\r\n");
    EXPECT_EQ(read_file(path("ITEMS.TXT")), "1;ITEMS 1\r\n");
    write_file(path("CUSTOM~2.TXT"), "9;order 9\r\n");
    EXPECT_EQ(ImportASCII2Base(kClient, "SHOP", ';'), TB_OK);
    EXPECT_EQ(GetNbRecs(kClient, "CUSTOMERORDERS"), 4);
    EXPECT_EQ(GetNbRecs(kClient, "CUSTOMERS"), 4);  // its own lines again: each replaced
    EXPECT_EQ(GetNbRecs(kClient, "CUSTOM~1"), 2);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(GetTableInfo(kClient, "CUSTOM~1"), 2, 2)),
                 "CUSTOM~1 2");
}

// Two bases with a member of one name: each base's lines go into its own
// table, each base is saved into its own file.
TEST_F(BaseText, BaseBatchKeepsEachBasesRowsInItsOwnBase) {
    write_container("BA", {"CUST"}, 1);
    write_container("BB", {"CUST"}, 2);
    write_file(path("a.txt"), "7;for BA\r\n");
    write_file(path("b.txt"), "8;for BB\r\n");
    write_file(path("batch.txt"), "BASE;" + path("BA.MBF") + "\r\n" + path("a.txt") + ";CUST\r\n" +
                                      "BASE;" + path("BB.MBF") + "\r\n" + path("b.txt") + ";CUST\r\n");
    EXPECT_EQ(BatchBaseImport(kClient, path("batch.txt").c_str()), TB_OK);
    EXPECT_FALSE(client_has_tables(kClient));  // each base closed once saved
    ASSERT_EQ(OpenMBase(kClient, path("BA.MBF").c_str(), TB_OPEN_UPDATE), 0);
    TableInfo *cust = GetTableInfo(kClient, "CUST");
    ASSERT_EQ(TbGetNbRecs(cust), 2);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(cust, 2, 2)), "for BA");
    AllClientDone();
    ASSERT_EQ(OpenMBase(kClient, path("BB.MBF").c_str(), TB_OPEN_UPDATE), 0);
    cust = GetTableInfo(kClient, "CUST");
    ASSERT_EQ(TbGetNbRecs(cust), 3);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(cust, 1, 2)), "CUST 1");
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(cust, 3, 2)), "for BB");
}

// A member name the caller's own tables hold already: that base is refused
// with a code and its file left as it was; the caller's table is untouched.
TEST_F(BaseText, BaseBatchRefusesABaseWhoseMemberNameIsTaken) {
    write_container("BB", {"CUST"}, 2);
    const std::string before = read_file(path("BB.MBF"));
    write_file(path("b.txt"), "8;for BB\r\n");
    write_file(path("batch.txt"), "BASE;" + path("BB.MBF") + "\r\n" + path("b.txt") + ";CUST\r\n");
    TableInfo *mine = member("CUST", 1);
    EXPECT_EQ(BatchBaseImport(kClient, path("batch.txt").c_str()), TB_ERR_OPEN_STATE);
    EXPECT_EQ(GetTableInfo(kClient, "CUST"), mine);
    EXPECT_EQ(TbGetNbRecs(mine), 1);
    EXPECT_EQ(GetTableInfo(kClient, "BB"), nullptr);
    EXPECT_EQ(read_file(path("BB.MBF")), before);
}

}  // namespace
