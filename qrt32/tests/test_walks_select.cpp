// Record walks over runs of equal keys, records and field names as text,
// and selection by lists of conditions.
#include "test_support.h"

#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

constexpr int32_t kClient = 3;

class Walks : public EngineTest {
protected:
    // "RUN": a LONG key and a CSTRING16 text, holding (key, text) rows.
    TableInfo *run_table(std::initializer_list<std::pair<int32_t, const char *>> rows) {
        define(kClient, "RUN", {"KEY", "TEXT"}, {"LONG", "CSTRING16"});
        TableInfo *t = GetTableInfo(kClient, "RUN");
        OpenTable(kClient, "RUN", TB_OPEN_NEW);
        for (const auto &row : rows) {
            uint8_t record[20] = {};
            std::memcpy(record, &row.first, 4);
            std::strncpy(reinterpret_cast<char *>(record + 4), row.second, 15);
            EXPECT_EQ(TbAddRecord(t, record, t->recordSize, TB_ADD_LAST), TB_OK);
        }
        return t;
    }

    // The record numbers a walk with k key fields delivers from position 0,
    // and its last answer.
    static std::vector<int> walk(TableInfo *t, int32_t k, int32_t *last) {
        std::vector<int> seen;
        uint16_t position = 0;
        uint8_t record[20];
        while ((*last = _TbGetNextRecord(t, k, &position, record)) == TB_OK) seen.push_back(position);
        return seen;
    }
};

TEST_F(Walks, RunOfEqualKeysEndsWhereTheKeyChangesOrWithK0AtTheEnd) {
    TableInfo *t = run_table({{1, "a"}, {1, "b"}, {2, "c"}});
    int32_t last = 0;
    EXPECT_EQ(walk(t, 1, &last), (std::vector<int>{1, 2}));
    EXPECT_EQ(last, TB_ERR_NOT_FOUND);
    EXPECT_EQ(walk(t, 0, &last), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(last, TB_ERR_NOT_FOUND);

    uint16_t position = 0;
    EXPECT_EQ(_TbGetNextRecordAddress(t, 1, &position), TbGetRecordAddress(t, 1));
    EXPECT_EQ(_TbGetNextRecordAddress(t, 1, &position), TbGetRecordAddress(t, 2));
    EXPECT_EQ(_TbGetNextRecordAddress(t, 1, &position), nullptr);
    EXPECT_EQ(position, 2);

    char text[64];
    position = 1;
    EXPECT_EQ(_TbGetNextASCIIRecord(t, 1, &position, text, 0, ','), TB_OK);
    EXPECT_STREQ(text, "1,b");
    EXPECT_EQ(_TbGetNextASCIIRecord(t, 1, &position, text, 0, ','), TB_ERR_NOT_FOUND);
}

TEST_F(Walks, NullTableAndEmptyTable) {
    uint16_t position = 0;
    uint8_t record[20];
    char text[8];
    EXPECT_EQ(_TbGetNextRecord(nullptr, 0, &position, record), TB_ERR_NO_TABLE);
    EXPECT_EQ(_TbGetNextASCIIRecord(nullptr, 0, &position, text, 0, ';'), TB_ERR_NO_TABLE);
    EXPECT_EQ(_TbGetNextRecordAddress(nullptr, 0, &position), nullptr);
    TableInfo *t = run_table({});
    EXPECT_EQ(_TbGetNextRecord(t, 0, &position, record), TB_ERR_NOT_FOUND);
    EXPECT_EQ(position, 0);
}

TEST_F(Walks, RecordAndFieldNamesAsDelimitedText) {
    TableInfo *t = run_table({{12, "ab"}});
    char text[64] = "old";
    EXPECT_EQ(TbGetASCIIRecord(t, 1, text, 0, ','), TB_OK);
    EXPECT_STREQ(text, "12,ab");
    EXPECT_EQ(TbGetASCIIRecord(nullptr, 1, text, 0, ','), TB_OK);
    EXPECT_STREQ(text, "12,ab");

    // Names are appended to what the buffer holds, without slot length bytes.
    char names[64] = ">";
    EXPECT_EQ(TbGetASCIITableFLdNames(t, names, 0, ';'), TB_OK);
    EXPECT_STREQ(names, ">KEY;TEXT");

    // _TbRecordToASCII appends, and never writes past the room it is given.
    char line[16] = "x:";
    EXPECT_EQ(_TbRecordToASCII(t, 1, line, sizeof line, '\t'), TB_OK);
    EXPECT_STREQ(line, "x:12\tab");
    char exact[6] = "";
    EXPECT_EQ(_TbRecordToASCII(t, 1, exact, sizeof exact, ','), TB_OK);
    EXPECT_STREQ(exact, "12,ab");
    char tiny[5] = "";
    EXPECT_EQ(_TbRecordToASCII(t, 1, tiny, sizeof tiny, ','), TB_ERR_SIZE);
    EXPECT_STREQ(tiny, "12,a");
}

TEST(Operators, UsualMeaningsAndTheRunningSumForOtherTexts) {
    struct Case {
        const char *op;
        int less, equal, greater;  // the answer for r = -1, 0, 1
    } cases[] = {
        {"<", 1, 0, 0},  {"=", 0, 1, 0},  {">", 0, 0, 1},  {"<=", 1, 1, 0},
        {">=", 0, 1, 1}, {"<>", 1, 0, 1}, {"!=", 1, 0, 1},
        // Other texts: any running sum that selects a test.
        {"=<", 1, 1, 0}, {"><", 0, 1, 1}, {"=>", 0, 1, 0}, {"?", 0, 0, 0}, {"", 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(bOperatorTest(c.op, -7), c.less) << c.op;
        EXPECT_EQ(bOperatorTest(c.op, 0), c.equal) << c.op;
        EXPECT_EQ(bOperatorTest(c.op, 7), c.greater) << c.op;
    }
    EXPECT_EQ(bOperatorTest(nullptr, 0), 0);
}

TEST(Connectives, AndOrAndAnythingElse) {
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(bLogicalFields(a, b, 'A'), a && b);
            EXPECT_EQ(bLogicalFields(a, b, 'O'), a || b);
            EXPECT_EQ(bLogicalFields(a, b, 'X'), 0);
        }
}

class Select : public EngineTest {
protected:
    // "SRC" of three LONG fields A, B, C holding the rows given; "DST" alike.
    void SetUp() override {
        EngineTest::SetUp();
        define(kClient, "SRC", {"A", "B", "C"}, {"LONG", "LONG", "LONG"});
        define(kClient, "DST", {"A", "B", "C"}, {"LONG", "LONG", "LONG"});
        OpenTable(kClient, "SRC", TB_OPEN_NEW);
        OpenTable(kClient, "DST", TB_OPEN_NEW);
        src = GetTableInfo(kClient, "SRC");
        dst = GetTableInfo(kClient, "DST");
        for (int32_t a = 1; a <= 3; ++a)
            for (int32_t b = 1; b <= 3; ++b) {
                int32_t row[3] = {a, b, a + b};
                TbAddRecord(src, row, 12, TB_ADD_LAST);
            }
    }

    // The (A, B) pairs selected by the conditions on the value record.
    std::vector<std::pair<int, int>> select(const int32_t values[3], std::vector<uint16_t> fields,
                                            const char *ops, const char *connectives) {
        int32_t m = static_cast<int32_t>(fields.size());
        fields.insert(fields.begin(), 0);  // element 0 is not used
        EXPECT_EQ(QRTSelect(kClient, "SRC", "DST", values, m, fields.data(), ops, connectives),
                  TB_OK);
        std::vector<std::pair<int, int>> out;
        for (uint16_t i = 1; i <= TbGetNbRecs(dst); ++i) {
            int32_t row[3];
            std::memcpy(row, TbGetRecordAddress(dst, i), 12);
            out.emplace_back(row[0], row[1]);
        }
        return out;
    }

    TableInfo *src = nullptr, *dst = nullptr;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(Select, ChainsOfThreeConditionsReadLeftToRight) {
    // The value is on the left: "2 < A" keeps A = 3; "2 = B" keeps B = 2.
    int32_t values[3] = {2, 2, 4};
    EXPECT_EQ(select(values, {1, 2, 3}, "\0<==", "\0AAA"), (Pairs{}));
    // 2 = A and 2 < B and 4 <> C (the one-byte code 124).
    EXPECT_EQ(select(values, {1, 2, 3}, "\0=<\x7c", "\0AAA"), (Pairs{{2, 3}}));
    // 2 = A and 2 <= B and 4 >= C: the codes 121 and 122.
    EXPECT_EQ(select(values, {1, 2, 3}, "\0=\x79\x7a", "\0AAA"), (Pairs{{2, 2}}));
    // A = 2 or B = 2 or C = 4, in source order.
    EXPECT_EQ(select(values, {1, 2, 3}, "\0===", "\0AOO"),
              (Pairs{{1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}}));
    // (A = 2 or B = 2) and C <> 4 (124).
    EXPECT_EQ(select(values, {1, 2, 3}, "\0==\x7c", "\0AOA"), (Pairs{{1, 2}, {2, 1}, {2, 3}, {3, 2}}));
}

TEST_F(Select, FieldsOutsideTheTableAreLeftOutAndNoConditionCopiesAll) {
    int32_t values[3] = {3, 0, 0};
    // Only the middle condition names a field: 3 = A.
    EXPECT_EQ(select(values, {9, 1, 0}, "\0>=>", "\0AAA"), (Pairs{{3, 1}, {3, 2}, {3, 3}}));
    select(values, {}, "", "");
    EXPECT_EQ(TbGetNbRecs(dst), 9);
}

TEST_F(Select, UnknownTablesAndSelectingATableIntoItself) {
    int32_t values[3] = {};
    uint16_t fields[2] = {0, 1};
    EXPECT_EQ(QRTSelect(kClient, "SRC", "NOPE", values, 1, fields, "\0=", "\0A"), TB_ERR_NO_TABLE);
    EXPECT_EQ(QRTSelect(kClient, "NOPE", "DST", values, 1, fields, "\0=", "\0A"), TB_ERR_NO_TABLE);
    EXPECT_EQ(QRTSelect(kClient, "SRC", "SRC", values, 1, fields, "\0=", "\0A"), TB_ERR_OPEN_STATE);
    EXPECT_EQ(TbGetNbRecs(src), 9);
}

TEST_F(Select, TargetOfAnotherLayoutGetsItsOwnRecordSize) {
    define(kClient, "WIDE", {"A", "B", "C", "D"}, {"LONG", "LONG", "LONG", "CSTRING30"});
    OpenTable(kClient, "WIDE", TB_OPEN_NEW);
    int32_t values[3] = {3, 3, 0};
    uint16_t fields[3] = {0, 1, 2};
    EXPECT_EQ(QRTSelect(kClient, "SRC", "WIDE", values, 2, fields, "\0==", "\0AA"), TB_OK);
    TableInfo *wide = GetTableInfo(kClient, "WIDE");
    ASSERT_EQ(TbGetNbRecs(wide), 1);
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(wide, 1));
    EXPECT_EQ(qrt_test::word_at(record + 8), 6);
    for (int i = 12; i < 42; ++i) EXPECT_EQ(record[i], 0) << i;
}

}  // namespace
