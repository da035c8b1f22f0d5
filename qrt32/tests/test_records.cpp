// Record storage: growth, adds in every mode, deletion, addresses, the
// modification state and the by-name checks.
#include "test_support.h"
#include "src/engine/engine.h"

#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

using qrt_test::word_at;

// Tables of one WORD field, whose records are their values.
class Records : public EngineTest {
protected:
    // Defines, opens and returns a table of client 5. The checks are EXPECT because an ASSERT
    // cannot be used in a function that returns a value; a failed step therefore still reaches
    // GetTableInfo.
    TableInfo *words(const char *name, int32_t capacity = 1, int32_t growth = 25) {
        EXPECT_EQ(define(5, name, {"Value"}, {"WORD"}, capacity), 0);
        EXPECT_EQ(OpenTable(5, name, TB_OPEN_NEW), 0);
        EXPECT_EQ(SetTableGrowth(5, name, growth), 0);
        return GetTableInfo(5, name);
    }
    // Goes straight to the Tb layer, so the open-mode checks of the by-name AddRecord are not
    // involved. The record is exactly the two bytes of value.
    static int32_t add(TableInfo *t, uint16_t value, int32_t mode = TB_ADD_LAST) {
        return TbAddRecord(t, &value, sizeof value, mode);
    }
    // Reads the table back through TbGetRecord, which also moves currentRecord, so a test that
    // checks currentRecord after an add must do so before calling this. The 16-bit index would
    // wrap to 0 on a table of 65535 records and the loop would not end.
    static std::vector<uint16_t> values(TableInfo *t) {
        std::vector<uint16_t> out;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i) {
            uint16_t v = 0;
            EXPECT_EQ(TbGetRecord(t, i, &v, sizeof v), 0);
            out.push_back(v);
        }
        return out;
    }
};

TEST_F(Records, EmptyTableAddresses) {
    TableInfo *t = words("T");
    EXPECT_EQ(TbGetNbRecs(t), 0);
    EXPECT_EQ(TbGetRecordAddress(t, 1), nullptr);
    // Number 0 stands for the start of the block and is answered even when there are no records,
    // whereas number 1 needs a first record.
    EXPECT_EQ(TbGetRecordAddress(t, 0), t->data);
    EXPECT_EQ(TbGetNbRecs(nullptr), 0);
}

TEST_F(Records, GrowthFollowsCapacityAndGrowth) {
    TableInfo *t = words("T", 1, 25);
    EXPECT_EQ(add(t, 1), 0);
    // An add grows the table when the new record would leave no spare slot, and the step is growth
    // + 1: 1 + 25 + 1 = 27. Records 2 to 26 fit into that; the 27th would use the last slot, so
    // capacity becomes 27 + 26 = 53.
    EXPECT_EQ(t->capacity, 27);
    for (uint16_t v = 2; v <= 26; ++v) ASSERT_EQ(add(t, v), 0);
    EXPECT_EQ(t->capacity, 27);
    EXPECT_EQ(add(t, 27), 0);
    EXPECT_EQ(t->capacity, 53);
    std::vector<uint16_t> expected;
    for (uint16_t v = 1; v <= 27; ++v) expected.push_back(v);
    EXPECT_EQ(values(t), expected);
}

TEST_F(Records, GrowthZeroGrowsByOneRecord) {
    TableInfo *t = words("T", 1, 0);
    for (uint16_t v = 1; v <= 300; ++v) ASSERT_EQ(add(t, v), 0);
    // With growth 0 the step is one slot per add, so capacity stays one ahead of the count: 300
    // records give 301. Going past 255 also shows that values and record numbers are not cut to a
    // byte.
    EXPECT_EQ(t->capacity, 301);
    EXPECT_EQ(values(t).back(), 300);
    EXPECT_EQ(values(t)[149], 150);
}

TEST_F(Records, ShortBuffersAreRefused) {
    ASSERT_EQ(define(5, "Wide", {"A", "B"}, {"LONG", "CSTRING8"}), 0);
    ASSERT_EQ(OpenTable(5, "Wide", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(5, "Wide");
    // LONG and CSTRING8 make a record of 4 + 8 = 12 bytes, so 11 is one byte short for the add,
    // the get and the set alike.
    char record[12] = "abcdefghijk";
    EXPECT_EQ(TbAddRecord(t, record, 11, TB_ADD_LAST), TB_ERR_SIZE);
    EXPECT_EQ(TbGetNbRecs(t), 0);
    EXPECT_EQ(TbAddRecord(t, record, 12, TB_ADD_LAST), 0);
    char out[12];
    EXPECT_EQ(TbGetRecord(t, 1, out, 11), TB_ERR_SIZE);
    EXPECT_EQ(TbSetRecord(t, 1, record, 11), TB_ERR_SIZE);
    EXPECT_EQ(TbGetRecord(t, 2, out, 12), TB_ERR_RECNO);
    EXPECT_EQ(t->currentRecord, 2);  // a get records the number asked for
}

TEST_F(Records, AddFirstAndLastOrder) {
    TableInfo *t = words("T");
    add(t, 'A');
    add(t, 'B');
    EXPECT_EQ(add(t, 'N', TB_ADD_FIRST), 0);
    // Checked before values(), whose reads would move currentRecord to 3.
    EXPECT_EQ(t->currentRecord, 1);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{'N', 'A', 'B'}));
    // The result is 0 although nothing is stored, so a caller cannot tell from the return value
    // that the mode was unknown.
    EXPECT_EQ(add(t, 'X', 99), 0);  // an unknown mode adds nothing
    EXPECT_EQ(TbGetNbRecs(t), 3);
}

TEST_F(Records, DeletionShiftsFollowingRecords) {
    TableInfo *t = words("T");
    for (uint16_t v : {10, 20, 30}) add(t, v);
    EXPECT_EQ(TbDeleteRecord(t, 2), 0);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{10, 30}));
    // values() has just read records 1 and 2, so this is the number of its last read as well as
    // the slot that 30 moved into.
    EXPECT_EQ(t->currentRecord, 2);
    EXPECT_EQ(TbDeleteRecord(t, 2), 0);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{10}));
    EXPECT_EQ(t->currentRecord, 1);
    EXPECT_EQ(TbDeleteRecord(t, 0), TB_ERR_RECNO);
    EXPECT_EQ(TbDeleteRecord(t, 5), TB_ERR_RECNO);
}

TEST_F(Records, SetAndGetInPlace) {
    TableInfo *t = words("T");
    add(t, 1);
    uint16_t v = 77;
    EXPECT_EQ(TbSetRecord(t, 1, &v, sizeof v), 0);
    EXPECT_EQ(*static_cast<uint16_t *>(TbGetFieldAddress(t, 1, 1)), 77);
    // Writing to number 0 is refused, unlike reading it further down.
    EXPECT_EQ(TbSetRecord(t, 0, &v, sizeof v), TB_ERR_RECNO);
    EXPECT_EQ(TbGetFieldAddress(t, 1, 2), nullptr);
    // With record number 0 the field number is not looked at: field 9 does not exist, yet the
    // start of the block comes back. For record 1 the missing field 2 gives null.
    EXPECT_EQ(TbGetFieldAddress(t, 0, 9), t->data);
    uint16_t first = 0;
    EXPECT_EQ(TbGetRecord(t, 0, &first, sizeof first), 0);  // number 0 reads the first slot
    EXPECT_EQ(first, 77);
}

TEST_F(Records, ByNameOperationsCheckTheOpenMode) {
    ASSERT_EQ(define(5, "R", {"Value"}, {"WORD"}), 0);
    uint16_t v = 3;
    // The table is defined but not yet opened, which is a different error from an unknown name.
    // Passing the TableInfo directly, as GetTableRecord does, meets the same check.
    EXPECT_EQ(GetRecord(5, "R", 1, &v, 2), TB_ERR_OPEN_STATE);
    EXPECT_EQ(SetRecord(5, "R", 1, &v, 2), TB_ERR_OPEN_STATE);
    EXPECT_EQ(GetTableRecord(0, GetTableInfo(5, "R"), 1, &v, 2), TB_ERR_OPEN_STATE);
    ASSERT_EQ(OpenTable(5, "R", TB_OPEN_READ), 0);
    EXPECT_EQ(AddRecord(5, "R", &v, 2, TB_ADD_LAST), TB_ERR_NOT_WRITABLE);
    EXPECT_EQ(DeleteRecord(5, "R", 1), TB_ERR_NOT_WRITABLE);
    EXPECT_EQ(AddRecord(5, "none", &v, 2, TB_ADD_LAST), TB_ERR_NOT_FOUND);
    // Names belong to a client: client 6 does not find the table that client 5 defined.
    EXPECT_EQ(GetRecord(6, "R", 1, &v, 2), TB_ERR_NOT_FOUND);
    ASSERT_EQ(define(5, "W", {"Value"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(5, "W", TB_OPEN_UPDATE), 0);
    EXPECT_EQ(AddRecord(5, "W", &v, 2, TB_ADD_LAST), 0);
    EXPECT_EQ(GetNbRecs(5, "W"), 1);
    EXPECT_EQ(GetNbRecs(5, "none"), 0);
    EXPECT_EQ(DeleteRecord(5, "W", 1), 0);
}

TEST_F(Records, SortedAddsKeepKeyOrder) {
    ASSERT_EQ(define(5, "S", {"Key", "Tag"}, {"WORD", "BYTE"}, 1, TB_SORT_ASC, 1), 0);
    ASSERT_EQ(OpenTable(5, "S", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(5, "S");
    const uint16_t keys[] = {50, 10, 30, 10, 70, 30, 5, 30};
    uint8_t tag = 0;
    for (uint16_t key : keys) {
        uint8_t record[3];
        // The record is packed, two key bytes and then the tag at offset 2, so it is assembled by
        // hand; a struct could be padded to four bytes.
        std::memcpy(record, &key, 2);
        record[2] = ++tag;
        // The by-name add inserts in order whatever mode is asked.
        ASSERT_EQ(AddRecord(5, "S", record, 3, TB_ADD_LAST), 0);
    }
    std::vector<uint16_t> got;
    for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i)
        got.push_back(word_at(TbGetFieldAddress(t, i, 1)));
    // Just the keys are compared, with 10 twice and 30 three times. The order of the tags among
    // equal keys is not checked here.
    EXPECT_EQ(got, (std::vector<uint16_t>{5, 10, 10, 30, 30, 30, 50, 70}));
    EXPECT_EQ(t->sortOrder, TB_SORT_ASC);
}

TEST_F(Records, DescendingSortedAdds) {
    ASSERT_EQ(define(5, "D", {"Key"}, {"WORD"}, 1, TB_SORT_DESC, 1), 0);
    ASSERT_EQ(OpenTable(5, "D", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(5, "D");
    // At the Tb layer the sorted position has to be asked for by mode. The second 9 shows that
    // duplicate keys are both kept.
    for (uint16_t key : {3, 9, 1, 5, 9}) ASSERT_EQ(add(t, key, TB_ADD_SORTED), 0);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{9, 9, 5, 3, 1}));
}

TEST_F(Records, SetOnSortedTableMovesAChangedKey) {
    ASSERT_EQ(define(5, "S", {"Key", "Tag"}, {"WORD", "BYTE"}, 1, TB_SORT_ASC, 1), 0);
    ASSERT_EQ(OpenTable(5, "S", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(5, "S");
    for (uint16_t key : {10, 20, 30}) {
        uint8_t record[3] = {static_cast<uint8_t>(key), 0, 0};
        ASSERT_EQ(TbAddRecord(t, record, 3, TB_ADD_SORTED), 0);
    }
    // The key bytes are 20 with the low byte first, the same as record 2 already has, so the write
    // stays in place and only the tag changes to 9.
    uint8_t same_key[3] = {20, 0, 9};
    EXPECT_EQ(TbSetRecord(t, 2, same_key, 3), 0);
    EXPECT_EQ(*static_cast<uint8_t *>(TbGetFieldAddress(t, 2, 2)), 9);
    uint8_t moved[3] = {40, 0, 7};
    EXPECT_EQ(TbSetRecord(t, 1, moved, 4), TB_ERR_SIZE);  // a moving write needs the exact size
    // Key 10 becomes 40, which no longer belongs in front: the record goes behind 30, and 20 and
    // 30 each move up one place.
    EXPECT_EQ(TbSetRecord(t, 1, moved, 3), 0);
    std::vector<uint16_t> got;
    for (uint16_t i = 1; i <= 3; ++i) got.push_back(word_at(TbGetFieldAddress(t, i, 1)));
    EXPECT_EQ(got, (std::vector<uint16_t>{20, 30, 40}));
}

TEST_F(Records, XrefCountsChangesFromUnchangedToModified) {
    TableInfo *t = words("T");
    EXPECT_EQ(TbGetXREFChk(t), 0u);
    add(t, 1);
    // The value has the modified flag in its upper half, 65536, and the change counter in its
    // lower half. The first add sets the flag and counts 1; the next two find the flag already set
    // and count nothing.
    EXPECT_EQ(TbGetXREFChk(t), 65536u + 1);
    add(t, 2);
    add(t, 3);
    EXPECT_EQ(TbGetXREFChk(t), 65536u + 1);
    EXPECT_EQ(GetXREFChk(5, "T"), 65536u + 1);
    EXPECT_EQ(t->modified, 1);
    EXPECT_EQ(GetXREFChk(5, "none"), 0u);
}

TEST_F(Records, XrefCounterWraps) {
    TableInfo *t = words("T");
    t->xrefCounter = 32764;
    TbSetXREFChk(t, 0);
    EXPECT_EQ(t->xrefCounter, 0);
    t->xrefCounter = 32765;
    // The counter is set directly to a value beyond its range; the reported lower half is then 0,
    // not 32765.
    EXPECT_EQ(TbGetXREFChk(t) & 0xFFFF, 0u);
}

TEST_F(Records, DiskTablesStoreNothingButBecomeModified) {
    std::vector<TbName> f = qrt_test::slots({"A"}), ty = qrt_test::slots({"WORD"});
    ASSERT_EQ(DefineTable(5, "Disk", nullptr, TB_DISK, 1, f.data(), ty.data(), 1, 0, 0), 0);
    // Opening fails but still marks the table as open, which is why the same call gives a
    // different error the second time.
    EXPECT_EQ(OpenTable(5, "Disk", TB_OPEN_NEW), TB_ERR_UNSUPPORTED);
    EXPECT_EQ(OpenTable(5, "Disk", TB_OPEN_NEW), TB_ERR_OPEN_STATE);  // stays marked open
    TableInfo *t = GetTableInfo(5, "Disk");
    uint16_t v = 1;
    EXPECT_EQ(TbAddRecord(t, &v, 2, TB_ADD_LAST), TB_ERR_UNSUPPORTED);
    // The failed add has already set the flag, so modified does not prove that a record was
    // stored.
    EXPECT_EQ(t->modified, 1);
    EXPECT_EQ(TbGetRecord(t, 1, &v, 2), TB_ERR_UNSUPPORTED);
    EXPECT_EQ(TbDeleteRecord(t, 1), TB_ERR_UNSUPPORTED);
    EXPECT_EQ(TbInsRecord(t, 0, 0, 0), TB_ERR_UNSUPPORTED);
    EXPECT_EQ(TbCloseTable(t, 0), TB_ERR_UNSUPPORTED);
}

TEST_F(Records, DynamicTablesRefuseAddsWithTheirFlags) {
    std::vector<TbName> f = qrt_test::slots({"A"}), ty = qrt_test::slots({"WORD"});
    ASSERT_EQ(DefineTable(5, "Dyn", nullptr, TB_DYNAMIC_MEM, 1, f.data(), ty.data(), 1, 0, 0), 0);
    ASSERT_EQ(OpenTable(5, "Dyn", TB_OPEN_NEW), 0);
    uint16_t v = 1;
    // The result is the table's own storage flag, not one of the TB_ERR codes, and the record
    // count stays 0.
    EXPECT_EQ(TbAddRecord(GetTableInfo(5, "Dyn"), &v, 2, TB_ADD_LAST), TB_DYNAMIC_MEM);
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(5, "Dyn")), 0);
}

TEST_F(Records, ResetAndResize) {
    TableInfo *t = words("T", 10);
    for (uint16_t v = 1; v <= 40; ++v) add(t, v);
    EXPECT_EQ(ResizeTable(5, "T"), 0);
    // Resizing trims the block to the records plus one spare slot, 40 + 1 = 41, so the add that
    // follows has to grow it again. Resetting leaves just the spare slot, capacity 1, and the
    // table stays open for adds.
    EXPECT_EQ(t->capacity, 41);
    EXPECT_EQ(values(t).back(), 40);
    add(t, 41);
    EXPECT_EQ(values(t).size(), 41u);
    EXPECT_EQ(ResetTable(5, "T"), 0);
    EXPECT_EQ(TbGetNbRecs(t), 0);
    EXPECT_EQ(t->capacity, 1);
    EXPECT_EQ(t->currentRecord, 0);
    add(t, 5);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{5}));
    EXPECT_EQ(ResetTable(5, "none"), TB_ERR_NOT_FOUND);
    EXPECT_EQ(ResizeTable(5, "none"), TB_ERR_NOT_FOUND);
}

TEST_F(Records, TableSizeCountsTheFileHeader) {
    TableInfo *t = words("T");
    add(t, 1);
    add(t, 2);
    // Two records of two bytes and the 151 + 42 bytes ahead of them make 197. A null table counts
    // as 0.
    EXPECT_EQ(TbTableSize(t), 2u * 2 + 151 + 42);
    EXPECT_EQ(TbTableSize(nullptr), 0u);
}

TEST_F(Records, AtMost65535Records) {
    TableInfo *t = words("T", 5000, 100);
    // The loop variable is 32 bits wide because a 16-bit one could never exceed 65535. Steps of
    // 101 from 5000 reach 65499, and the next would give 65600, so the last growth has to be cut
    // to stay within 16 bits.
    for (uint32_t v = 1; v <= 65535; ++v) ASSERT_EQ(add(t, static_cast<uint16_t>(v)), 0) << v;
    EXPECT_EQ(TbGetNbRecs(t), 65535);
    uint16_t capacity = t->capacity;
    // Both add modes must refuse before changing anything: count and capacity are compared
    // afterwards, and the first and last records are still 1 and 65535.
    EXPECT_EQ(add(t, 1), TB_ERR_NO_MEMORY);
    EXPECT_EQ(add(t, 1, TB_ADD_FIRST), TB_ERR_NO_MEMORY);
    EXPECT_EQ(TbGetNbRecs(t), 65535);
    EXPECT_EQ(t->capacity, capacity);
    uint16_t last = 0;
    EXPECT_EQ(TbGetRecord(t, 65535, &last, 2), 0);
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(*static_cast<uint16_t *>(TbGetRecordAddress(t, 1)), 1);
}

}  // namespace

namespace {

// Fills a table until its block has no spare slot.
void fill_block(TableInfo *t) {
    // The bound is read again on each pass because an add can enlarge the block. Values start at
    // 100 so that the smaller ones inserted later stand out. A failed ASSERT leaves this function
    // but not the test that called it.
    for (uint16_t v = 100; t->recordCount < t->reservedRecords; ++v) {
        ASSERT_EQ(TbAddRecord(t, &v, 2, TB_ADD_LAST), 0);
    }
}

TEST_F(Records, InsertionsIntoAFullBlockGrowItFirst) {
    TableInfo *t = words("T");
    fill_block(t);
    uint16_t count = t->recordCount, v = 7;
    // Position 0 puts the record in front, so the former first record, 100, is found at number 2.
    EXPECT_EQ(InsRecordStaticMem(t, &v, 2, 0), 0);
    EXPECT_GT(t->reservedRecords, count);
    EXPECT_EQ(word_at(TbGetRecordAddress(t, 1)), 7);
    EXPECT_EQ(word_at(TbGetRecordAddress(t, 2)), 100);
    CloseTable(5, "T");

    t = words("S");
    fill_block(t);
    // This insertion takes no position, so the table needs a sort order and key first; 1 is below
    // 100 and lands in front.
    TbSortTable(t, TB_SORT_ASC, 1);
    v = 1;
    EXPECT_EQ(InsertRecordStaticMem(t, &v, 2), 0);
    EXPECT_EQ(word_at(TbGetRecordAddress(t, 1)), 1);
}

// A write that moves a record of a sorted table adds the new record before
// it deletes the old one: when memory runs out, the table is as it was.
TEST_F(Records, MovingSetKeepsTheRecordWhenMemoryRunsOut) {
    TableInfo *t = words("T");
    for (uint16_t v = 1; v <= 5; ++v) add(t, v);
    TbSortTable(t, TB_SORT_ASC, 1);
    ResizeTable(5, "T");
    t->capacity = t->recordCount;  // as a table loaded from a file: the next add grows
    uint16_t moved = 9;
    int32_t result = TB_ERR_NO_MEMORY;
    // The failure is set with a higher k on each pass until the write succeeds. Starting result as
    // an error lets the loop begin, and the check after it requires success within four tries.
    for (int k = 1; k <= 4 && result != TB_OK; ++k) {
        qrt::fail_allocation_after(k);
        result = TbSetRecord(t, 1, &moved, 2);
        // Switched off before the checks, so that they and the next pass start without a pending
        // failure.
        qrt::fail_allocation_after(0);
        if (result != TB_OK) {
            EXPECT_EQ(result, TB_ERR_NO_MEMORY) << k;
            EXPECT_EQ(values(t), (std::vector<uint16_t>{1, 2, 3, 4, 5})) << k;
        }
    }
    EXPECT_EQ(result, TB_OK);
    EXPECT_EQ(values(t), (std::vector<uint16_t>{2, 3, 4, 5, 9}));
}

// A released table keeps its record count, but no storage: nothing reaches
// the missing block.
TEST_F(Records, ReleasedTablesAnswerWithoutTouchingTheirBlock) {
    TableInfo *t = words("T");
    for (uint16_t v = 1; v <= 5; ++v) add(t, v);
    TbSortTable(t, TB_SORT_ASC, 1);
    ASSERT_EQ(TbCloseTable(t, 0), 0);
    EXPECT_EQ(TbGetNbRecs(t), 5);
    uint16_t key = 3;
    // Preset to a value the search would not give, so the 0 checked below proves that the failed
    // search wrote it.
    uint16_t recno = 99;
    EXPECT_EQ(TbSearchRef(t, 1, &key), 0);
    EXPECT_EQ(TbSearchKey(t, 1, &key, &recno), TB_ERR_NOT_FOUND);
    EXPECT_EQ(recno, 0);
    EXPECT_EQ(_stSearchInsPos(t, 1, &key), 1);
    // Record 2 is within the count of 5, so the refusal comes from the missing block, not from the
    // range.
    EXPECT_EQ(TbDeleteRecord(t, 2), TB_ERR_RECNO);
    EXPECT_EQ(TbGetRecordAddress(t, 1), nullptr);
}

// The change counter wraps to 0 past 32,763; the reported value shows a
// counter above 32,764 as 0.
TEST_F(Records, XrefCounterAtItsLimits) {
    TableInfo *t = words("T");
    struct Case {
        uint16_t before, after_set, reported;
    } cases[] = {{32762, 32763, 32763}, {32763, 32764, 32764}, {32764, 0, 0}, {32765, 0, 0}};
    for (const Case &c : cases) {
        t->xrefCounter = c.before;
        TbSetXREFChk(t, 0);
        EXPECT_EQ(t->xrefCounter, c.after_set) << c.before;
        // TbSetXREFChk has changed the counter, so the starting value is put back before the
        // reported value is tested on its own.
        t->xrefCounter = c.before;
        EXPECT_EQ(TbGetXREFChk(t) & 0xFFFF, c.before > 32764 ? 0u : c.before) << c.before;
    }
}

}  // namespace
