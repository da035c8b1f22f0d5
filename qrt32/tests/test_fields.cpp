// Fields: raw access and its checks, the position-or-name fall-back, name and
// type lookups, record-image copies (and the beep of BufField), SetField on
// sorted and unsorted tables, and the sort flags.
#include "test_support.h"

#include "platform/platform.h"
#include "platform/test_seams.h"

#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

#pragma pack(push, 1)
// Checks field access at three levels: raw calls by record and field number, calls that find the
// field by position or name, and copies between a value and a record image held by the caller. The
// fixture builds tables whose records are the raw bytes of this packed struct, so tests can read
// whole records back and compare members. It also counts beeps through a test hook, and clears the
// modified flag after filling a table so that a later 1 comes from the call under test.
struct Item {  // st_size LONG, Name CSTRING8, Count WORD: 14 bytes
    int32_t size;
    char name[8];
    uint16_t count;
};
#pragma pack(pop)
// Records enter and leave the table as raw bytes, so the struct must match the field sizes
// exactly: 4 + 8 + 2 = 14. Padding would make the length differ from the record's.
static_assert(sizeof(Item) == 14, "the table's record layout");

Item item(int32_t size, const char *name, uint16_t count) {
    Item it{};
    it.size = size;
    // strncpy fills the rest of the eight bytes with zeros, so equal items also compare equal in
    // memcmp. A name of eight or more characters would have no terminator, which the string checks
    // on it need.
    std::strncpy(it.name, name, sizeof it.name);
    it.count = count;
    return it;
}

// The observer is a plain function without a context argument, so its count lives at file scope
// and SetUp resets it for each test.
int beeps = 0;
void count_beep() { ++beeps; }

class Fields : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        beeps = 0;
        platform::observe_beeps(count_beep);
    }
    void TearDown() override {
        // The observer goes before the base tear-down, so nothing that happens there reaches the
        // counter.
        platform::observe_beeps(nullptr);
        EngineTest::TearDown();
    }

    // "T" with the records given, in the order given (unsorted).
    TableInfo *items(std::initializer_list<Item> records, const char *name = "T",
                     int32_t order = TB_SORT_NONE) {
        // A sorted table gets one key field, which is the first one, st_size; an unsorted table is
        // defined with none.
        EXPECT_EQ(define(3, name, {"st_size", "Name", "Count"}, {"LONG", "CSTRING8", "WORD"}, 1,
                         order, order == TB_SORT_NONE ? 0 : 1),
                  0);
        EXPECT_EQ(OpenTable(3, name, TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(3, name);
        // Each record is added at the end, so for a sorted table the caller must list them in key
        // order: 30, 20, 10 for a descending one.
        for (const Item &r : records) EXPECT_EQ(TbAddRecord(t, &r, sizeof r, TB_ADD_LAST), 0);
        EXPECT_EQ(TbSetSortFlags(t, order, 1), 0);  // the records are given in order
        t->modified = 0;
        return t;
    }

    static Item record(TableInfo *t, uint16_t recno) {
        Item it{};
        EXPECT_EQ(TbGetRecord(t, recno, &it, sizeof it), 0);
        return it;
    }

    // Reads st_size of each record in table order, so one vector comparison checks both the number
    // of records and their places.
    static std::vector<int32_t> sizes(TableInfo *t) {
        std::vector<int32_t> out;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i) out.push_back(record(t, i).size);
        return out;
    }
};

bool same(const Item &a, const Item &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- Raw access -----------------------------------------------------------------

TEST_F(Fields, RawAccessChecksTableFieldRecordAndLength) {
    TableInfo *t = items({item(7, "seven", 70), item(8, "eight", 80)});
    // Reading and writing differ in one row: record 0 is TB_ERR_BAD_FIELD for a read but
    // TB_ERR_RECNO for a write. Record 3, past the two records, is TB_ERR_RECNO for both. In the
    // last row 0x10001 and 0x10004 keep 1 and 4 in their low 16 bits, so it repeats the first row.
    const struct {
        int32_t recno, field, length, get, set;
    } cases[] = {
        {1, 1, 4, TB_OK, TB_OK},
        {1, 0, 4, TB_ERR_BAD_FIELD, TB_ERR_BAD_FIELD},
        {1, 4, 4, TB_ERR_BAD_FIELD, TB_ERR_BAD_FIELD},
        {0, 1, 4, TB_ERR_BAD_FIELD, TB_ERR_RECNO},
        {3, 1, 4, TB_ERR_RECNO, TB_ERR_RECNO},
        {1, 1, 3, TB_ERR_SIZE, TB_ERR_SIZE},
        {1, 1, 5, TB_ERR_SIZE, TB_ERR_SIZE},
        {1, 0x10001, 0x10004, TB_OK, TB_OK},  // only the low 16 bits count
    };
    for (const auto &c : cases) {
        // No record holds -1, so a refused read that still wrote to the buffer would show in the
        // check of out.
        int32_t out = -1;
        EXPECT_EQ(TbGetField(t, c.recno, c.field, &out, c.length), c.get)
            << c.recno << "/" << c.field;
        EXPECT_EQ(out, c.get == TB_OK ? 7 : -1);
        Item before = record(t, 1);
        int32_t value = 99;
        EXPECT_EQ(TbSetField(t, c.recno, c.field, &value, c.length), c.set);
        if (c.set != TB_OK) {
            EXPECT_TRUE(same(record(t, 1), before));
        }
        // An accepted write leaves 99 in record 1, and the next row that reads successfully
        // expects 7 again.
        int32_t seven = 7;
        TbSetField(t, 1, 1, &seven, 4);
    }
    int32_t out = 0;
    EXPECT_EQ(TbGetField(nullptr, 1, 1, &out, 4), TB_ERR_BAD_FIELD);
    EXPECT_EQ(TbSetField(nullptr, 1, 1, &out, 4), TB_ERR_BAD_FIELD);
    // A null buffer is answered as a wrong size, although the length of 4 fits the field.
    EXPECT_EQ(TbGetField(t, 1, 1, nullptr, 4), TB_ERR_SIZE);
    EXPECT_EQ(TbSetField(t, 1, 1, nullptr, 4), TB_ERR_SIZE);
}

TEST_F(Fields, FieldWriteMarksTheTableAndNeverMovesTheRecord) {
    TableInfo *t = items({item(10, "a", 1), item(20, "b", 2), item(30, "c", 3)}, "S", TB_SORT_ASC);
    int32_t key = 99;
    // The table is marked ascending, yet 99 stays in front of 20 and 30. A raw write to a key
    // field leaves the order to the caller; SetField is the call that moves the record.
    EXPECT_EQ(TbSetField(t, 1, 1, &key, sizeof key), 0);
    EXPECT_EQ(sizes(t), (std::vector<int32_t>{99, 20, 30}));
    EXPECT_EQ(t->modified, 1);
}

// ---- Position or name ---------------------------------------------------------------

TEST_F(Fields, PositionFallsBackToTheName) {
    TableInfo *t = items({item(7, "seven", 70)});
    // A position that names a field needs no name, as the null name with 3 shows. Positions 0 and
    // 9 name none of the three fields, so the name decides, in either letter case. With neither
    // usable the answer is TB_ERR_NOT_FOUND.
    const struct {
        const char *name;
        int32_t field, recno, result;
    } cases[] = {
        {"Count", 3, 1, TB_OK},    {"Count", 0, 1, TB_OK},   {"COUNT", 9, 1, TB_OK},
        {nullptr, 3, 1, TB_OK},    {nullptr, 0, 1, TB_ERR_NOT_FOUND},
        {"Nope", 0, 1, TB_ERR_NOT_FOUND},
        {"Count", 3, 2, TB_ERR_NOT_FOUND},  // record out of range, by position or name
        {"Count", 0, 0, TB_ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        uint16_t out = 0;
        EXPECT_EQ(GetFieldStaticMem(t, c.name, c.field, c.recno, &out, 2), c.result);
        EXPECT_EQ(out, c.result == TB_OK ? 70 : 0);
        // The same lookup through client number and table name; the lower-case name finds the
        // table defined as T.
        EXPECT_EQ(GetField(3, "t", c.name, c.field, c.recno, &out, 2), c.result);
        uint16_t value = 71;
        EXPECT_EQ(SetFieldStaticMem(t, c.name, c.field, c.recno, &value, 2), c.result);
        EXPECT_EQ(record(t, 1).count, c.result == TB_OK ? 71 : 70);
        // Puts 70 back, since an accepted write left 71 and the next row starts from 70.
        uint16_t seventy = 70;
        TbSetField(t, 1, 3, &seventy, 2);
    }
    uint16_t out = 0;
    EXPECT_EQ(GetField(3, "Missing", "Count", 3, 1, &out, 2), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetField(4, "T", "Count", 3, 1, &out, 2), TB_ERR_NOT_FOUND);
    EXPECT_EQ(SetField(3, "Missing", "Count", 3, 1, &out, 2), TB_ERR_NOT_FOUND);
    // A null table is TB_ERR_NOT_FOUND at this level, while the raw TbGetField answers
    // TB_ERR_BAD_FIELD for it.
    EXPECT_EQ(GetFieldStaticMem(nullptr, "Count", 3, 1, &out, 2), TB_ERR_NOT_FOUND);
    // The raw checks still apply once the field is found.
    EXPECT_EQ(GetFieldStaticMem(t, "Count", 0, 1, &out, 4), TB_ERR_SIZE);
}

// ---- Names and types -------------------------------------------------------------------

TEST_F(Fields, NamesAreFoundInEveryLetterCaseAndBothForms) {
    TableInfo *t = items({});
    // A name may be a plain C string or start with a length byte, which then limits the
    // comparison: a length of 3 leaves "st_", which matches no field. The literal for COUNT is
    // split after its length byte because C is a hex digit and would otherwise be read as part of
    // the escape.
    const struct {
        const char *name;
        int32_t position;
    } cases[] = {
        {"st_size", 1},     {"ST_SIZE", 1},     {"St_Size", 1},  {"\x07st_size", 1},
        {"\x07ST_SIZE", 1}, {"\x07St_sIZE", 1}, {"name", 2},     {"\x05" "COUNT", 3},
        {"st_siz", 0},      {"st_size2", 0},    {"\x03st_size", 0},  // "st_"
        {"", 0},            {"Nope", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetFieldPos(t, c.name), c.position) << c.name;
        EXPECT_EQ(GetFldPos(t, c.name), c.position) << c.name;
    }
    EXPECT_EQ(GetFieldPos(t, nullptr), 0);
    EXPECT_EQ(GetFldPos(t, nullptr), 0);
    EXPECT_EQ(GetFieldPos(nullptr, "st_size"), 0);
}

TEST_F(Fields, LongNamesFindTheFieldTheyDefined) {
    // A slot keeps 19 characters; the name as defined still finds its field.
    ASSERT_EQ(define(3, "L", {"Short", "ModificationTimeOfTheFile"}, {"BYTE", "LONG"}), 0);
    TableInfo *t = GetTableInfo(3, "L");
    // Only the 19 stored characters, up to "ModificationTimeOfT", can be compared. The
    // 21-character spelling below agrees with them and matches, while the one ending in XX differs
    // at the 19th character and finds nothing.
    EXPECT_EQ(GetFieldPos(t, "ModificationTimeOfTheFile"), 2);
    EXPECT_EQ(GetFieldPos(t, "modificationtimeofthe"), 2);
    EXPECT_EQ(GetFieldPos(t, "ModificationTimeOfXX"), 0);
}

TEST_F(Fields, FieldNameAnswersTheStoredSlot) {
    TableInfo *t = items({});
    TbName name;
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(GetFldName(t, 1, name), 0);
    // A slot holds a length byte, the name in upper case and a zero: 1 + 7 + 1 = 9 bytes compared.
    EXPECT_EQ(std::memcmp(name, "\x07ST_SIZE\0", 9), 0);
    // 0 and 4 lie just outside the valid positions 1 to 3; the refilled buffer shows that a
    // refused call writes nothing.
    for (int32_t bad : {0, 4}) {
        std::memset(name, '#', sizeof name);
        EXPECT_EQ(GetFldName(t, bad, name), TB_ERR_NOT_FOUND);
        EXPECT_EQ(name[0], '#');
    }
    EXPECT_EQ(GetFldName(t, 1, nullptr), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetFldName(nullptr, 1, name), TB_ERR_NOT_FOUND);
}

TEST_F(Fields, TypeLookupsAnswerSizeAndSlot) {
    ASSERT_EQ(define(3, "Ty", {"Id", "Label", "Empty"}, {"LONG", "CSTRING12", "CSTRINGX"}), 0);
    TableInfo *t = GetTableInfo(3, "Ty");
    TbName type;
    // The result is the field's size in bytes, here the number at the end of the type name. The
    // type itself comes back as a slot: length 9, the text and a zero, 11 bytes.
    EXPECT_EQ(GetType(t, nullptr, 2, type), 12);
    EXPECT_EQ(std::memcmp(type, "\x09" "CSTRING12\0", 11), 0);
    EXPECT_EQ(GetType(t, "id", 0, type), 4);
    EXPECT_EQ(std::memcmp(type, "\x04LONG\0", 6), 0);
    EXPECT_EQ(GetType(t, "Nope", 0, type), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetType(t, nullptr, 4, type), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetType(nullptr, "Id", 0, type), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetDataType(3, "TY", "label", 0, type), 12);
    // GetDataType answers 0 for an unknown field or table where GetType answers TB_ERR_NOT_FOUND,
    // so a caller that tests only for that error code would miss the failure.
    EXPECT_EQ(GetDataType(3, "TY", "Nope", 0, type), 0);
    EXPECT_EQ(GetDataType(3, "Missing", "Id", 0, type), 0);
    // GetVarType writes the type only for a field of some size.
    std::memset(type, '#', sizeof type);
    // CSTRINGX carries no number and gives a field of size 0, so the buffer keeps its fill.
    EXPECT_EQ(GetVarType(t, "\x05" "Empty", 0, type), 0);
    EXPECT_EQ(type[0], '#');
    EXPECT_EQ(GetVarType(t, "\x05" "Label", 0, type), 12);
    EXPECT_EQ(type[0], 9);
}

// ---- Record images ---------------------------------------------------------------------

TEST_F(Fields, RecordImageCopiesGoBothWaysAndCheckTheLength) {
    TableInfo *t = items({});
    Item image = item(5, "five", 50);
    const struct {
        int32_t field, length, direction, result;
        uint16_t count_after;
    } cases[] = {
        {3, 2, 1, TB_OK, 50},  // out of the record
        {3, 2, 0, TB_OK, 77},  // into the record
        {3, 2, 2, TB_OK, 50},  // neither
        {3, 4, 1, TB_ERR_NOT_FOUND, 50},
        {0, 2, 1, TB_ERR_NOT_FOUND, 50},
        {4, 2, 1, TB_ERR_NOT_FOUND, 50},
    };
    for (const auto &c : cases) {
        // The row that copies into the record leaves 77 in the image, so both sides start afresh
        // at 50 and 77 in each round.
        image.count = 50;
        uint16_t value = 77;
        // A wrong length is TB_ERR_NOT_FOUND here, not TB_ERR_SIZE as in the raw calls, so the
        // result does not tell a wrong length from an unknown field. A direction other than 0 or
        // 1, such as 2, succeeds without copying.
        EXPECT_EQ(BufFieldByPos(t, c.field, &image, &value, nullptr, c.length, c.direction),
                  c.result);
        EXPECT_EQ(value, c.direction == 1 && c.result == TB_OK ? 50 : 77);
        EXPECT_EQ(image.count, c.count_after);
    }
    EXPECT_EQ(TbGetNbRecs(t), 0);  // the table's own records are not involved
    EXPECT_EQ(beeps, 0);
}

TEST_F(Fields, BufFieldGivesTheTypeAndBeepsOnlyWhenItFails) {
    TableInfo *t = items({});
    Item image = item(5, "five", 50);
    char name[8] = {0};
    TbName type;
    EXPECT_EQ(BufField(t, "NAME", &image, name, type, 8, 1), 0);
    EXPECT_STREQ(name, "five");
    EXPECT_EQ(std::memcmp(type, "\x08" "CSTRING8\0", 10), 0);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(BufField(t, "Nope", &image, name, type, 8, 1), TB_ERR_NOT_FOUND);
    // The count runs on through the whole test: it rises by one for each failing call and must
    // stand still after a successful one.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(BufField(t, "Name", &image, name, type, 7, 1), TB_ERR_NOT_FOUND);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(BufField(nullptr, "Name", &image, name, type, 8, 1), TB_ERR_NOT_FOUND);
    EXPECT_EQ(beeps, 3);
    // BufFieldNP: the position first, the name when the position names no field.
    int32_t size = 0;
    // Position 1 already names st_size, so the unknown name does no harm and nothing beeps.
    EXPECT_EQ(BufFieldNP(t, "Nope", 1, &image, &size, type, 4, 1), 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(BufFieldNP(t, "st_size", 0, &image, &size, type, 4, 1), 0);
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(BufFieldNP(t, "Nope", 0, &image, &size, type, 4, 1), TB_ERR_NOT_FOUND);
    EXPECT_EQ(beeps, 4);
    // Nothing else beeps when it fails.
    EXPECT_EQ(BufFieldByPos(t, 9, &image, &size, nullptr, 4, 1), TB_ERR_NOT_FOUND);
    EXPECT_EQ(GetFieldStaticMem(t, "Nope", 0, 1, &size, 4), TB_ERR_NOT_FOUND);
    // The table is empty, so record 1 is missing as well; TB_ERR_BAD_FIELD shows that the field is
    // checked before the record.
    EXPECT_EQ(TbGetField(t, 1, 9, &size, 4), TB_ERR_BAD_FIELD);
    EXPECT_EQ(TbSetRecBuffValue(t, 9, &image, "1"), TB_ERR_NOT_FOUND);
    EXPECT_EQ(SetField(3, "T", "Nope", 0, 1, &size, 4), TB_ERR_NOT_FOUND);
    EXPECT_EQ(beeps, 4);
}

// ---- SetField -----------------------------------------------------------------------------

TEST_F(Fields, SetFieldOnASortedTableMovesTheRecordToItsPlace) {
    for (int32_t order : {TB_SORT_ASC, TB_SORT_DESC}) {
        bool asc = order == TB_SORT_ASC;
        Item ten = item(10, "ten", 1), twenty = item(20, "twenty", 2);
        Item thirty = item(30, "thirty", 3);
        TableInfo *t = asc ? items({ten, twenty, thirty}, "S", order)
                           : items({thirty, twenty, ten}, "S", order);
        const std::vector<int32_t> moved =
            asc ? std::vector<int32_t>{20, 25, 30} : std::vector<int32_t>{30, 25, 20};
        int32_t key = 25;
        // Key 10 becomes 25, which belongs between 20 and 30. The record therefore ends at
        // position 2 in both orders, coming from position 1 when ascending and from position 3
        // when descending.
        EXPECT_EQ(SetField(3, "S", "ST_SIZE", 0, asc ? 1 : 3, &key, sizeof key), 0);
        EXPECT_EQ(sizes(t), moved);
        EXPECT_STREQ(record(t, 2).name, "ten");  // the whole record moved
        EXPECT_EQ(record(t, 2).count, 1);
        EXPECT_EQ(TbGetNbRecs(t), 3);
        EXPECT_EQ(t->modified, 1);
        // A field outside the key changes in place.
        uint16_t count = 9;
        EXPECT_EQ(SetField(3, "S", nullptr, 3, 2, &count, sizeof count), 0);
        EXPECT_EQ(sizes(t), moved);
        EXPECT_EQ(record(t, 2).count, 9);
        // The next round defines S again for the same client, so this one has to be closed first.
        EXPECT_EQ(CloseTable(3, "S"), 0);
    }
}

TEST_F(Fields, SetFieldOnASortedTableRefusesBadInputAndChangesNothing) {
    TableInfo *t = items({item(10, "ten", 1), item(20, "twenty", 2)}, "S", TB_SORT_ASC);
    int32_t key = 5;
    int16_t short_key = 5;
    // Records 0 and 3 lie just outside the two that exist. A sorted table answers TB_ERR_RECNO for
    // them, while an unsorted one answers TB_ERR_NOT_FOUND.
    EXPECT_EQ(SetField(3, "S", "st_size", 1, 0, &key, 4), TB_ERR_RECNO);
    EXPECT_EQ(SetField(3, "S", "st_size", 1, 3, &key, 4), TB_ERR_RECNO);
    EXPECT_EQ(SetField(3, "S", "Nope", 0, 2, &key, 4), TB_ERR_NOT_FOUND);
    // The value is read for the field's size, so a shorter one is refused.
    EXPECT_EQ(SetField(3, "S", "st_size", 1, 2, &short_key, 2), TB_ERR_SIZE);
    EXPECT_EQ(sizes(t), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(t->modified, 0);
}

TEST_F(Fields, SetFieldOnAnUnsortedTableWritesInPlace) {
    TableInfo *t = items({item(10, "ten", 1), item(20, "twenty", 2), item(30, "thirty", 3)});
    int32_t key = 25;
    EXPECT_EQ(SetField(3, "T", "st_size", 0, 1, &key, sizeof key), 0);
    // 25 stays in front of 20 because a table without a sort order has no place to move the record
    // to.
    EXPECT_EQ(sizes(t), (std::vector<int32_t>{25, 20, 30}));
    EXPECT_EQ(t->modified, 1);
    EXPECT_EQ(SetField(3, "T", "st_size", 0, 1, &key, 2), TB_ERR_SIZE);
    EXPECT_EQ(SetField(3, "T", "st_size", 0, 4, &key, 4), TB_ERR_NOT_FOUND);
}

// ---- Sort flags -----------------------------------------------------------------------------

TEST_F(Fields, SortFlagsAreRecordedWithoutMovingRecords) {
    TableInfo *t = items({item(30, "c", 3), item(10, "a", 1)});
    // 0x102 keeps 2 in its low byte, the value of TB_SORT_ASC, and 0x10001 keeps 1 as the key
    // count.
    EXPECT_EQ(TbSetSortFlags(t, 0x102, 0x10001), 0);  // low byte, low 16 bits
    EXPECT_EQ(t->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(t->keyFieldCount, 1);
    // The table is now marked ascending while 30 still stands before 10. Setting the flags sorts
    // nothing, so a caller should set only an order the records already have.
    EXPECT_EQ(sizes(t), (std::vector<int32_t>{30, 10}));
    EXPECT_EQ(SetSortFlags(3, "t", TB_SORT_DESC, 2), 0);
    EXPECT_EQ(t->sortOrder, TB_SORT_DESC);
    EXPECT_EQ(t->keyFieldCount, 2);
    EXPECT_EQ(SetSortFlags(3, "Missing", TB_SORT_DESC, 2), TB_ERR_NOT_FOUND);
    EXPECT_EQ(TbSetSortFlags(nullptr, TB_SORT_DESC, 2), TB_ERR_NOT_FOUND);
}

}  // namespace
