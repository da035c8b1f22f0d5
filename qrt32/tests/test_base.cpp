// Bases kept as separate table files: the description tables, defining,
// opening, saving and walking the members.
#include "base_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

using qrt_test::read_file;
using qrt_test::write_file;

namespace {

class Base : public qrt_test::BaseTest {
protected:
    // A base MYBASE on disk: its head file MYBASE.TB (stored table name
    // BASEHEAD) and member files A.DB and B.DB beside it.
    void base_on_disk() {
        new_base("BASEHEAD");
        add_member("BASEHEAD", "A", "A.DB");
        add_member("BASEHEAD", "B", "B.DB");
        ASSERT_EQ(save("BASEHEAD", "MYBASE.TB"), 0);
        member("A", 3);
        member("B", 2);
        ASSERT_EQ(save("A", "A.DB"), 0);
        ASSERT_EQ(save("B", "B.DB"), 0);
        // Drops the tables from memory, so each test that follows has to load them from the files.
        AllClientDone();
    }
};

TEST_F(Base, DescriptionTablesHaveTheirLayouts) {
    TableInfo *head = new_base("MYBASE");
    TableInfo *structure = GetTableInfo(kClient, "MYBASES");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(head->fieldCount, 10);
    // The two counted strings take 21 + 81 bytes, the seven INTEGER fields 7 * 2 and XREFCHK the
    // last 4: 120 in all.
    EXPECT_EQ(head->recordSize, 120);
    // Three counted strings of 21 bytes each, at offsets 0, 21 and 42, as add_field fills them.
    EXPECT_EQ(structure->recordSize, 63);
    EXPECT_EQ(head->openMode, TB_OPEN_NEW);
    // Without a name part the tables are BaseHead and BaseStruct.
    EXPECT_EQ(DefineTTs(13, path("").c_str(), path(".X").c_str()), 0);
    EXPECT_NE(GetTableInfo(13, "BaseHead"), nullptr);
    EXPECT_NE(GetTableInfo(13, "BaseStruct"), nullptr);
    // CreateTTs creates the files and keeps no table.
    EXPECT_EQ(CreateTTs(14, path("H.TB").c_str(), path("S.TB").c_str()), 0);
    EXPECT_TRUE(platform::file_exists(path("H.TB").c_str()));
    EXPECT_TRUE(platform::file_exists(path("S.TB").c_str()));
    EXPECT_EQ(GetTableInfo(14, "H"), nullptr);
}

TEST_F(Base, DefineBaseDefinesEveryMember) {
    new_base("MYBASE");
    // The sort order and the key count land in the words at 112 and 114 of the head record, and
    // must reappear in A's descriptor below.
    add_member("MYBASE", "A", "A.DB", 2, TB_SORT_ASC, 1);
    add_member("MYBASE", "B", "B.DB", 1);
    add_field("MYBASES", "A", "Number", "word");
    add_field("MYBASES", "B", "Name", "cstring12");
    add_field("MYBASES", "A", "Label", "cstring20");  // rows of one table need not be adjacent
    ASSERT_EQ(DefineBase(kClient, "MYBASE", "MYBASES"), 0);
    TableInfo *a = GetTableInfo(kClient, "A");
    ASSERT_NE(a, nullptr);
    // The WORD takes 2 bytes and the cstring20 takes 20, which also shows that both of A's rows
    // were found although B's row lies between them.
    EXPECT_EQ(a->recordSize, 22);
    EXPECT_EQ(a->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(a->keyFieldCount, 1);
    // The 5 is the word add_member puts at offset 110 of each head record.
    EXPECT_EQ(a->capacity, 5);
    EXPECT_EQ(a->openMode, TB_OPEN_NEW);
    EXPECT_STREQ(a->fileName, "A.DB");
    EXPECT_EQ(GetTableInfo(kClient, "B")->recordSize, 12);
    EXPECT_EQ(DefineBase(kClient, "NOPE", "MYBASES"), 0);  // either table missing
}

TEST_F(Base, DefineBaseStopsAtTheFirstFailure) {
    struct Case {
        const char *type_of_a;
        int fields_of_a;
        // As wide as a pointer, because DefineBase can answer a descriptor as well as a code, as
        // the last check of this test shows.
        intptr_t result;
    } cases[] = {
        {"WORD", 2, TB_ERR_BASE_FIELDS},  // the structure lists one field of two
        {"XYZ", 1, TB_ERR_BASE_TYPE},
    };
    for (const Case &c : cases) {
        // Both cases reuse the same table names, so the tables of the previous round must go
        // first.
        AllClientDone();
        new_base("MYBASE");
        add_member("MYBASE", "A", "A.DB", c.fields_of_a);
        add_member("MYBASE", "B", "B.DB", 1);
        add_field("MYBASES", "A", "Number", c.type_of_a);
        add_field("MYBASES", "B", "Number", "WORD");
        EXPECT_EQ(DefineBase(kClient, "MYBASE", "MYBASES"), c.result) << c.type_of_a;
        // The failing member itself is not left behind half defined.
        EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
        EXPECT_EQ(GetTableInfo(kClient, "B"), nullptr);  // no further member
    }
    // A member already defined answers its descriptor.
    AllClientDone();
    new_base("MYBASE");
    add_member("MYBASE", "A", "A.DB", 1);
    add_field("MYBASES", "A", "Number", "WORD");
    // Defines A for the same client beforehand, so DefineBase meets a name that is already in use.
    TableInfo *a = member("A", 1);
    EXPECT_EQ(DefineBase(kClient, "MYBASE", "MYBASES"), reinterpret_cast<intptr_t>(a));
}

TEST_F(Base, CreateBaseCreatesTheMemberFilesBesideTheHead) {
    new_base("MYBASE");
    add_member("MYBASE", "A", "A.DB", 1);
    add_field("MYBASES", "A", "Number", "WORD");
    ASSERT_EQ(save("MYBASE", "MYBASE.TB"), 0);
    ASSERT_EQ(save("MYBASES", "MYBASES.TB"), 0);
    // CreateBase is given file paths, so the descriptions must come from disk and not from tables
    // still open.
    AllClientDone();
    EXPECT_EQ(CreateBase(kClient, path("MYBASE.TB").c_str(), path("MYBASES.TB").c_str()), 0);
    // The head record holds the bare name A.DB; the file still appears in the scratch directory,
    // because the head's directory is used.
    EXPECT_TRUE(platform::file_exists(path("A.DB").c_str()));
    EXPECT_FALSE(client_has_tables(kClient));
    // A missing head file is answered with 0, so the result alone does not tell that nothing was
    // created.
    EXPECT_EQ(CreateBase(kClient, path("NONE.TB").c_str(), path("MYBASES.TB").c_str()), 0);
    EXPECT_FALSE(client_has_tables(kClient));
}

TEST_F(Base, OpenBaseRenamesTheHeadAndLoadsMembersBesideIt) {
    base_on_disk();
    ASSERT_EQ(OpenBase(kClient, path("MYBASE.TB").c_str(), TB_OPEN_UPDATE), 0);
    TableInfo *head = GetTableInfo(kClient, "MYBASE");
    ASSERT_NE(head, nullptr);
    // The head was stored as BASEHEAD; once opened it goes by its file's name, and the stored name
    // is no longer found.
    EXPECT_EQ(GetTableInfo(kClient, "BASEHEAD"), nullptr);
    EXPECT_EQ(head->tableType, 2);
    ASSERT_NE(GetTableInfo(kClient, "A"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "A")->recordCount, 3);
    // The open mode given for the base is passed on to its members.
    EXPECT_EQ(GetTableInfo(kClient, "B")->openMode, TB_OPEN_UPDATE);
    // A missing member file fails the open; what loaded before stays.
    AllClientDone();
    // B is the second member in the head, so A is already loaded when the open fails.
    std::filesystem::remove_all(path("B.DB"));
    EXPECT_EQ(OpenBase(kClient, path("MYBASE.TB").c_str(), TB_OPEN_UPDATE), TB_ERR_NO_FILE);
    EXPECT_NE(GetTableInfo(kClient, "A"), nullptr);
    EXPECT_EQ(OpenBase(kClient, path("NONE.TB").c_str(), TB_OPEN_UPDATE), TB_ERR_NO_FILE);
}

TEST_F(Base, ANameEndingInADotGivesTheSameHead) {
    base_on_disk();
    ASSERT_EQ(OpenBase(kClient, path("MYBASE.TB").c_str(), TB_OPEN_UPDATE), 0);
    EXPECT_EQ(IsTableInBase(kClient, path("MYBASE.").c_str(), "A"), 1);
    // The head is matched without regard to case, unlike the member names in the next check.
    EXPECT_EQ(IsTableInBase(kClient, path("mybase.tb").c_str(), "B"), 1);
    EXPECT_EQ(IsTableInBase(kClient, path("MYBASE.TB").c_str(), "a"), 0);  // byte for byte
    // A base that is not open gives 0, the same answer as a member that is not listed.
    EXPECT_EQ(IsTableInBase(kClient, path("OTHER.TB").c_str(), "A"), 0);
}

TEST_F(Base, CheckBaseListsMissingFiles) {
    base_on_disk();
    // CheckBase is told no size, so the caller has to provide room for the heading and every
    // missing name.
    char text[256];
    EXPECT_EQ(CheckBase(kClient, path("MYBASE.TB").c_str(), text), 0);
    // The heading is written even when no file is missing, so the result code and not the text
    // tells the outcome.
    EXPECT_STREQ(text, "Files Not Found : ");
    EXPECT_FALSE(client_has_tables(kClient));  // the copy it loaded is closed
    std::filesystem::remove_all(path("A.DB"));
    std::filesystem::remove_all(path("B.DB"));
    EXPECT_EQ(CheckBase(kClient, path("MYBASE.TB").c_str(), text), TB_ERR_NOT_FOUND);
    // Each missing name follows two spaces, in head order; the first pair comes after the space
    // that ends the heading.
    EXPECT_STREQ(text, "Files Not Found :   A.DB  B.DB");
}

TEST_F(Base, SaveWritesHeadAndMembersToTheirFiles) {
    base_on_disk();
    ASSERT_EQ(OpenBase(kClient, path("MYBASE.TB").c_str(), TB_OPEN_UPDATE), 0);
    // Only the first byte is set, which makes the number 9 with an empty label.
    uint8_t record[22] = {9};
    ASSERT_EQ(AddRecord(kClient, "A", record, 22, TB_ADD_LAST), 0);
    // A change in one member is enough to mark the whole base as modified.
    EXPECT_EQ(IsBaseModified(kClient, path("MYBASE.TB").c_str()), 1);
    ASSERT_EQ(SaveBase(kClient, path("MYBASE.TB").c_str()), 0);
    EXPECT_EQ(IsBaseModified(kClient, path("MYBASE.TB").c_str()), 0);
    // The file holds 151 bytes, then 42 for each of the two fields, then four records of 22: the
    // fixture's three and the one just added. That makes 323.
    EXPECT_EQ(read_file(path("A.DB")).size(), 151u + 84 + 4 * 22);

    ASSERT_EQ(SaveBase2Tables(kClient, path("MYBASE.TB").c_str()), 0);
    EXPECT_TRUE(platform::file_exists(path("A.db").c_str()));
    EXPECT_EQ(SaveBase2Tables(kClient, path("NONE.TB").c_str()), TB_ERR_NOT_FOUND);

    // A second directory that starts empty, so the files found in it can only come from
    // SaveAsBase.
    test_tree::TempTree other_tree;
    std::string other = other_tree.root_text();
    // The source is the open base, here named without path or extension and in lower case.
    EXPECT_EQ(SaveAsBase(kClient, "mybase", (other + "/COPY.TB").c_str()), 0);
    EXPECT_TRUE(platform::file_exists((other + "/COPY.TB").c_str()));
    EXPECT_TRUE(platform::file_exists((other + "/B.DB").c_str()));
    EXPECT_EQ(SaveAsBase(kClient, "NONE", (other + "/X.TB").c_str()), TB_ERR_NOT_FOUND);
}

TEST_F(Base, WalksOverTheMembers) {
    base_on_disk();
    std::string base = path("MYBASE.TB");
    EXPECT_EQ(SetBaseModified(kClient, base.c_str(), 1), 0);  // needs the base open: nothing
    // 151 bytes, ten fields of 42 and two member records of 120 give 811.
    EXPECT_EQ(BaseSize(kClient, base.c_str()), 151u + 420 + 240);  // loads the head only
    // BaseSize left the head loaded under its stored name; it is closed here so that OpenBase
    // starts without it.
    CloseTable(kClient, "BASEHEAD");
    ASSERT_EQ(OpenBase(kClient, base.c_str(), TB_OPEN_UPDATE), 0);
    // With the members open their sizes are added: 301 for A with three records and 279 for B with
    // two, 1391 in all.
    EXPECT_EQ(BaseSize(kClient, base.c_str()), (151u + 420 + 240) + (151 + 84 + 66) + (151 + 84 + 44));
    EXPECT_EQ(SetBaseModified(kClient, base.c_str(), 7), 0);
    // The value comes back as it was set, so callers should test for nonzero and not for 1.
    EXPECT_EQ(IsBaseModified(kClient, base.c_str()), 7);

    // Each member is sorted by its own order.
    TableInfo *a = GetTableInfo(kClient, "A");
    TbSetSortFlags(a, TB_SORT_DESC, 1);
    ASSERT_EQ(SortBase(kClient, base.c_str()), 0);
    // A holds the numbers 1 to 3, so descending order on the first field brings 3 to the front.
    EXPECT_EQ(qrt_test::word_at(TbGetFieldAddress(a, 1, 1)), 3);

    ASSERT_EQ(ResetBase(kClient, base.c_str()), 0);
    // A reset removes the records but keeps the member defined, so its descriptor can still be
    // looked up.
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kClient, "B")), 0);
    EXPECT_EQ(ResetBase(kClient, path("NONE.TB").c_str()), TB_ERR_NOT_FOUND);

    ASSERT_EQ(CloseBase(kClient, base.c_str()), 0);
    EXPECT_FALSE(client_has_tables(kClient));
}

TEST_F(Base, DeleteRemovesMemberFilesOnly) {
    base_on_disk();
    ASSERT_EQ(OpenBase(kClient, path("MYBASE.TB").c_str(), TB_OPEN_UPDATE), 0);
    ASSERT_EQ(DeleteBaseDb(kClient, path("MYBASE.TB").c_str(), 0), 0);
    EXPECT_FALSE(platform::file_exists(path("A.DB").c_str()));
    EXPECT_FALSE(platform::file_exists(path("B.DB").c_str()));
    EXPECT_TRUE(platform::file_exists(path("MYBASE.TB").c_str()));
    // Deleting the member files leaves the head both on disk and open, which the next call relies
    // on.
    EXPECT_NE(GetTableInfo(kClient, "MYBASE"), nullptr);
    // The member files are already gone by now, and that does not count as a failure.
    ASSERT_EQ(DeleteBase(kClient, path("MYBASE.TB").c_str()), 0);
    EXPECT_EQ(GetTableInfo(kClient, "MYBASE"), nullptr);
    EXPECT_TRUE(platform::file_exists(path("MYBASE.TB").c_str()));
}

}  // namespace
