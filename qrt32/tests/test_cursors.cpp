// Cursors: taking fresh client numbers and closing clients with their tables.
#include "test_support.h"

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

// Exercises cursors as client numbers: one is taken for an owner key, tables are defined under it,
// and closing goes by client number or by owner. The clients share one list, so an expected number
// or search order depends on which clients were created before the call.
class Cursors : public EngineTest {};

TEST_F(Cursors, NewCursorIsOneAboveTheNewestClient) {
    EXPECT_EQ(TbGetCursor(0), 1);
    AllClientDone();
    for (int32_t client : {10, 15, 20}) ASSERT_NE(GetTbClient(client, 1), nullptr);
    // Client 20 is the last created and also the highest, so the answer is 21; the gaps at 11 and
    // 16 are not filled.
    EXPECT_EQ(TbGetCursor(77), 21);
    EXPECT_EQ(GetTbClient(21, 0)->ownerKey, 77);
    EXPECT_EQ(GetTableOfClients()->clientNumber, 21);
}

TEST_F(Cursors, CloseCursorClosesEveryTable) {
    for (const char *name : {"A", "B", "C", "D"}) {
        ASSERT_EQ(define(10, name, {"F"}, {"WORD"}), 0);
        ASSERT_EQ(OpenTable(10, name, TB_OPEN_NEW), 0);
        uint16_t v = 1;
        ASSERT_EQ(AddRecord(10, name, &v, 2, TB_ADD_LAST), 0);
    }
    EXPECT_EQ(CloseCursor(10), 0);
    for (const char *name : {"A", "B", "C", "D"}) EXPECT_EQ(GetTableInfo(10, name), nullptr);
    EXPECT_EQ(GetTbClient(10, 0), nullptr);
    EXPECT_EQ(CloseCursor(10), 0);  // unknown: nothing to do
    // The number may be used again and starts empty.
    ASSERT_EQ(define(10, "A", {"F"}, {"WORD"}), 0);
    // The count of 1 is the new definition alone; entries surviving the close would be counted
    // here too.
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(10)), 1);
}

TEST_F(Cursors, ClientDoneClosesEveryClientOfAnOwner) {
    int32_t a = TbGetCursor(500);
    int32_t b = TbGetCursor(500);
    int32_t c = TbGetCursor(600);
    ASSERT_EQ(define(a, "T", {"F"}, {"WORD"}), 0);
    ASSERT_EQ(define(b, "T", {"F"}, {"WORD"}), 0);
    EXPECT_EQ(ClientDone(500), 0);
    EXPECT_EQ(GetTbClient(a, 0), nullptr);
    EXPECT_EQ(GetTbClient(b, 0), nullptr);
    EXPECT_NE(GetTbClient(c, 0), nullptr);
    EXPECT_EQ(ClientDone(12345), 0);
}

TEST_F(Cursors, FindTableCursorFillsAtMostTheInCount) {
    for (int32_t client : {3, 4, 5}) ASSERT_EQ(define(client, "Shared", {"F"}, {"WORD"}), 0);
    uint16_t numbers[3] = {0, 0, 0};
    uint16_t count = 1;
    EXPECT_EQ(FindTableCursor("shared", &count, numbers), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(numbers[0], 5);  // newest first
    EXPECT_EQ(numbers[1], 0);
    count = 3;
    EXPECT_EQ(FindTableCursor("SHARED", &count, numbers), 0);
    // The count goes in as the room in the array and comes out as the number found, so it is set
    // again before each call.
    EXPECT_EQ(count, 3);
    count = 3;
    EXPECT_EQ(FindTableCursor("other", &count, numbers), TB_ERR_NOT_FOUND);
    EXPECT_EQ(count, 0);
    count = 0;
    EXPECT_EQ(FindTableCursor("shared", &count, numbers), TB_ERR_NOT_FOUND);
}

TEST_F(Cursors, CloseCursorTablesTakesTheFirstEntryEachTime) {
    for (const char *name : {"A", "B", "C"}) ASSERT_EQ(define(9, name, {"F"}, {"WORD"}), 0);
    // The entries leave the very table being walked, so a walk by rising record number would skip
    // some; 0 left shows none was missed.
    EXPECT_EQ(CloseCursorTables(9, GetSystemTable(9)), 0);
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(9)), 0);
}

}  // namespace
