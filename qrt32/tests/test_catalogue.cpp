// Defining, finding, opening, closing, renaming and deleting tables.
#include "test_support.h"
#include "src/engine/engine.h"
#include "temp_tree.h"

#include <thread>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

// Exercises the engine's table catalogue, in which a definition adds a row to the client's system
// table along with a descriptor, and closing or deleting a table removes it from look-ups. Tests
// define tables through the helper `define`, then compare two views of the same state: the
// descriptor answered by GetTableInfo and the rows held by GetSystemTable. Catalogues are kept per
// client number, and a name must be defined before it can be opened, renamed or given settings.
// One test makes allocations fail in turn, and another defines tables from two threads.
class Catalogue : public EngineTest {};

TEST_F(Catalogue, DefinedTableHasItsLayout) {
    ASSERT_EQ(define(3, "Items", {"Count", "Total", "Label"}, {"WORD", "LONG", "CSTRING16"}), 0);
    TableInfo *t = GetTableInfo(3, "ITEMS");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "Items");
    EXPECT_EQ(t->version, 106);
    EXPECT_EQ(t->fieldCount, 3);
    // Fields are packed without padding: WORD takes 2 bytes, LONG 4 and CSTRING16 16, so they
    // start at 0, 2 and 6 and the record is 22 bytes.
    EXPECT_EQ(t->recordSize, 22);
    EXPECT_EQ(t->fieldOffsets[0], 0);
    EXPECT_EQ(t->fieldOffsets[1], 2);
    EXPECT_EQ(t->fieldOffsets[2], 6);
    EXPECT_EQ(t->growth, 25);
    EXPECT_EQ(t->openMode, 0);
    EXPECT_STREQ(t->applicationName, "APPLICATION");
    // Slots are length-prefixed and upper case.
    EXPECT_EQ(t->fieldNames[0][0], 5);
    EXPECT_STREQ(t->fieldNames[0] + 1, "COUNT");
    EXPECT_STREQ(t->fieldTypes[2] + 1, "CSTRING16");
    EXPECT_EQ(t->fieldNames[3][0], 0);  // slot n stays empty
}

TEST_F(Catalogue, SecondDefinitionInOtherCaseAnswersTheFirstDescriptor) {
    ASSERT_EQ(define(3, "Items", {"A"}, {"WORD"}), 0);
    TableInfo *first = GetTableInfo(3, "Items");
    // A name already in the catalogue answers the address of its descriptor, which is neither 0
    // nor an error code. The new field list is dropped: the record keeps the 2 bytes of its WORD
    // instead of the 4 of a LONG.
    EXPECT_EQ(define(3, "iTEMS", {"B"}, {"LONG"}), reinterpret_cast<intptr_t>(first));
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(3)), 1);
    EXPECT_EQ(first->recordSize, 2);
}

TEST_F(Catalogue, UnknownTypeDefinesNothing) {
    EXPECT_EQ(define(3, "Bad", {"A", "B"}, {"WORD", "AAK"}), TB_ERR_BAD_TYPE);
    EXPECT_EQ(define(3, "Negative", {"A"}, {"CSTRING-5"}), TB_ERR_BAD_TYPE);
    // Either size alone fits in 16 bits, but 65000 + 600 = 65600 passes 65535, so the sum is
    // refused, with a different code from an unknown type.
    EXPECT_EQ(define(3, "TooWide", {"A", "B"}, {"CSTRING65000", "CSTRING600"}), TB_ERR_SIZE);
    EXPECT_EQ(GetTableInfo(3, "Bad"), nullptr);
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(3)), 0);
    // A size of 0 stays allowed.
    EXPECT_EQ(define(3, "Empty", {"A"}, {"CSTRINGX"}), 0);
}

// The catalogue keeps 20 characters of a name: every look-up compares as
// many, so a longer name finds, opens and closes its own table.
TEST_F(Catalogue, NamesLongerThanTheCatalogueKeepsFindTheirTable) {
    const char *name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ASSERT_EQ(define(3, name, {"A"}, {"WORD"}), 0);
    TableInfo *t = GetTableInfo(3, name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GetTableInfo(3, "abcdefghijklmnopqrst"), t);  // the 20 characters kept
    EXPECT_EQ(GetTableIdx(3, name), 1);
    EXPECT_EQ(define(3, name, {"B"}, {"LONG"}), reinterpret_cast<intptr_t>(t));
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(3)), 1);
    // The table stays open through both renames, and the descriptor found afterwards is still `t`:
    // renaming does not replace it, so pointers held by callers stay usable until the table is
    // closed.
    EXPECT_EQ(OpenTable(3, name, TB_OPEN_NEW), 0);
    EXPECT_EQ(RenameTable(3, name, "ShortName"), 0);
    EXPECT_EQ(RenameTable(3, "ShortName", "Z123456789012345678901234"), 0);
    EXPECT_EQ(GetTableInfo(3, "Z123456789012345678901234"), t);
    EXPECT_EQ(CloseTable(3, "Z123456789012345678901234"), 0);
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(3)), 0);
}

// A failed definition is told apart from a table already defined: it
// answers its code, defines nothing, and the table cannot be opened.
TEST_F(Catalogue, FailedDefinitionsAnswerTheirCode) {
    EXPECT_EQ(define(3, "Bad", {"A"}, {"AAK"}), TB_ERR_BAD_TYPE);
    EXPECT_EQ(OpenTable(3, "Bad", TB_OPEN_NEW), TB_ERR_NOT_FOUND);
    // Out of memory, at each allocation of a definition in turn (the first
    // ones create the client).
    intptr_t result = TB_ERR_NO_MEMORY;
    // Each round starts without clients, so the allocations that create one are counted again. The
    // loop ends at the first k beyond the last allocation, where the definition succeeds; if 100
    // rounds are not enough, the check after the loop fails.
    for (int k = 1; k <= 100 && result != 0; ++k) {
        AllClientDone();
        qrt::fail_allocation_after(k);
        result = define(3, "Items", {"A"}, {"WORD"});
        // The failure is disarmed before any check, so that the look-ups below cannot run into it.
        qrt::fail_allocation_after(0);
        if (result != 0) {
            EXPECT_EQ(result, TB_ERR_NO_MEMORY) << k;
            EXPECT_EQ(OpenTable(3, "Items", TB_OPEN_NEW), TB_ERR_NOT_FOUND) << k;
        }
    }
    EXPECT_EQ(result, 0);
    EXPECT_NE(GetTableInfo(3, "Items"), nullptr);  // 0 means defined
}

TEST_F(Catalogue, BothNameFormsFindTheSameTable) {
    ASSERT_EQ(define(4, "Orders", {"A"}, {"WORD"}), 0);
    // The first byte is the length, 6, followed by the name; look-ups accept this form as well as
    // plain C text.
    const char prefixed[] = "\x06ORDERS";
    EXPECT_NE(GetTableInfo(4, "orders"), nullptr);
    EXPECT_EQ(GetTableInfo(4, prefixed), GetTableInfo(4, "orders"));
    EXPECT_EQ(GetTableIdx(4, prefixed), 1);
    // The same name under another client number is not found.
    EXPECT_EQ(GetTableInfo(5, "orders"), nullptr);
    EXPECT_EQ(GetTableInfo(4, "other"), nullptr);
}

TEST_F(Catalogue, OpenTwiceIsRefused) {
    ASSERT_EQ(define(3, "T", {"A"}, {"WORD"}), 0);
    EXPECT_EQ(OpenTable(3, "T", TB_OPEN_NEW), TB_OK);
    EXPECT_EQ(GetTableInfo(3, "T")->openMode, TB_OPEN_NEW);
    EXPECT_EQ(OpenTable(3, "T", TB_OPEN_NEW), TB_ERR_OPEN_STATE);
    EXPECT_EQ(OpenTable(3, "missing", TB_OPEN_NEW), TB_ERR_NOT_FOUND);
}

TEST_F(Catalogue, CloseOfUnknownNamesAndClients) {
    ASSERT_EQ(define(3, "T", {"A"}, {"WORD"}), 0);
    // Closing a name that is not there counts as done, but a client that does not exist is an
    // error. TableDelete draws the same line.
    EXPECT_EQ(CloseTable(3, "missing"), 0);
    EXPECT_EQ(CloseTable(99, "T"), TB_ERR_NOT_FOUND);
    // The table was never opened, yet closing it still removes its definition.
    EXPECT_EQ(CloseTable(3, "T"), 0);
    EXPECT_EQ(GetTableInfo(3, "T"), nullptr);
}

TEST_F(Catalogue, IndexFollowsDeletions) {
    for (const char *name : {"First", "Second", "Third"}) ASSERT_EQ(define(3, name, {"A"}, {"WORD"}), 0);
    // The index is the 1-based position in the catalogue, not a lasting id: Third moves from 3 to
    // 2 to 1 as the rows before it go, so an index must not be kept across a close or a delete.
    EXPECT_EQ(GetTableIdx(3, "third"), 3);
    EXPECT_EQ(CloseTable(3, "First"), 0);
    EXPECT_EQ(GetTableIdx(3, "third"), 2);
    EXPECT_EQ(TableDelete(3, "Second"), 0);
    EXPECT_EQ(GetTableIdx(3, "third"), 1);
    EXPECT_EQ(TableDelete(3, "Second"), 0);  // no longer there
    EXPECT_EQ(TableDelete(77, "Second"), TB_ERR_NOT_FOUND);
}

TEST_F(Catalogue, SysTabEntriesResolveToDescriptors) {
    ASSERT_EQ(define(3, "Alpha", {"A"}, {"WORD"}), 0);
    TableInfo *sys = GetSystemTable(3);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->recordSize, TB_SYSTAB_RECORD_SIZE);
    EXPECT_EQ(sys->openMode, 0);
    uint8_t record[TB_SYSTAB_RECORD_SIZE];
    ASSERT_EQ(TbGetRecord(sys, 1, record, sizeof record), 0);
    EXPECT_STREQ(reinterpret_cast<char *>(record), "ALPHA");
    uint32_t handle;
    // The name fills the first 21 bytes, 20 characters and a terminator, which puts the handle at
    // an odd address; memcpy reads it without needing alignment. The handle has 32 bits and
    // becomes a descriptor through TbTableFromHandle.
    std::memcpy(&handle, record + 21, 4);
    EXPECT_EQ(TbTableFromHandle(handle), GetTableInfo(3, "Alpha"));
    // Starts at a value that no outcome gives, so the checks show that the search writes the
    // number both times: 1 when found, 0 when not.
    uint16_t recno = 9;
    EXPECT_EQ(SearchSystemTT(sys, "alpha", &recno), GetTableInfo(3, "Alpha"));
    EXPECT_EQ(recno, 1);
    EXPECT_EQ(SearchSystemTT(sys, "beta", &recno), nullptr);
    EXPECT_EQ(recno, 0);
}

TEST_F(Catalogue, RenameChangesCatalogueAndDescriptor) {
    ASSERT_EQ(define(3, "Old", {"A"}, {"WORD"}), 0);
    TableInfo *t = GetTableInfo(3, "Old");
    EXPECT_EQ(RenameTable(3, "old", "Newer"), 0);
    // The descriptor keeps its address under the new name, and the old name stops working at once.
    EXPECT_EQ(GetTableInfo(3, "NEWER"), t);
    EXPECT_EQ(GetTableInfo(3, "Old"), nullptr);
    EXPECT_STREQ(t->name, "Newer");
    EXPECT_EQ(RenameTable(3, "Old", "X"), TB_ERR_NOT_FOUND);
    EXPECT_EQ(RenameTableFile(3, "Newer", "C:\\DATA\\LIST.DB"), 0);
    EXPECT_STREQ(t->fileName, "C:\\DATA\\LIST.DB");
    EXPECT_EQ(RenameTableFile(3, "Newer", ""), 0);
    EXPECT_EQ(t->fileName, nullptr);
}

TEST_F(Catalogue, SettingsAndNameTests) {
    ASSERT_EQ(define(3, "T", {"A"}, {"WORD"}, 1, 0x102, 1), 0);
    TableInfo *t = GetTableInfo(3, "T");
    EXPECT_EQ(t->sortOrder, 2);  // low byte only
    EXPECT_EQ(t->keyFieldCount, 1);
    EXPECT_EQ(SetTableGrowth(3, "T", 100), 0);
    uint16_t growth = 0;
    EXPECT_EQ(GetTableGrowth(3, "T", &growth), 0);
    EXPECT_EQ(growth, 100);
    EXPECT_EQ(SetTableType(3, "T", 7), 0);
    EXPECT_EQ(t->tableType, 7);
    EXPECT_EQ(SetTableGrowth(3, "none", 1), TB_ERR_NOT_FOUND);
    // The name is compared without regard to case, and the answer is 1 or 0 instead of an error
    // code.
    EXPECT_EQ(TableExists(t, "t"), 1);
    EXPECT_EQ(TableExists(t, "u"), 0);
    EXPECT_EQ(TableExist2(t, "T"), 1);
    EXPECT_EQ(TableExist2(nullptr, "T"), 0);
    EXPECT_EQ(GetTableList(3), 0u);
}

TEST_F(Catalogue, CreateTableMakesAnEmptyFile) {
    test_tree::TempTree tree;
    std::string path = tree.root_text() + "/t.db";
    // Content is put there first, so an empty file afterwards proves that CreateTable truncates an
    // existing file.
    qrt_test::write_file(path, "old content");
    std::vector<TbName> f = qrt_test::slots({"A"}), ty = qrt_test::slots({"WORD"});
    // Called directly so that the table gets a file path; `f` and `ty` are named vectors because
    // the call reads their slots through raw pointers.
    ASSERT_EQ(DefineTable(3, "T", path.c_str(), 0, 1, f.data(), ty.data(), 1, 0, 0), 0);
    EXPECT_EQ(CreateTable(3, "T"), 0);
    EXPECT_EQ(qrt_test::read_file(path), "");
    EXPECT_EQ(CreateTable(3, "none"), TB_ERR_NOT_FOUND);
}

TEST_F(Catalogue, CountStrListFollowsSecondWord) {
    // A node is two pointers, of which the second leads to the next node and null ends the list.
    // The nodes are built from the last to the first, and the null first words show that they do
    // not affect the count.
    void *third[2] = {nullptr, nullptr};
    void *second[2] = {nullptr, third};
    void *first[2] = {nullptr, second};
    EXPECT_EQ(CountStrList(first), 3);
    EXPECT_EQ(CountStrList(nullptr), 0);
}

TEST_F(Catalogue, ThreadsDefiningTablesOfOneClientKeepItsCatalogue) {
    auto define_many = [](char prefix) {
        for (int i = 0; i < 200; ++i) {
            char name[16];
            // The prefix keeps the names of the two threads apart, so they compete for the
            // catalogue of client 8 but never for the same table.
            std::snprintf(name, sizeof name, "%c%d", prefix, i);
            define(8, name, {"A"}, {"WORD"});
            if (i % 2) CloseTable(8, name);
        }
    };
    std::thread a(define_many, 'A'), b(define_many, 'B');
    a.join();
    b.join();
    // Each thread defines 200 tables and closes the 100 with odd numbers, so 100 + 100 remain. A
    // lost or doubled row would change the sum. Both threads must be joined before counting.
    EXPECT_EQ(TbGetNbRecs(GetSystemTable(8)), 200);
    EXPECT_NE(GetTableInfo(8, "A198"), nullptr);
    EXPECT_NE(GetTableInfo(8, "B0"), nullptr);
}

}  // namespace
