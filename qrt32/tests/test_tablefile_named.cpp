// Loading a table file under a name the caller chooses (fOpenTableAs).
#include "temp_tree.h"
#include "test_support.h"

#include <cstdio>
#include <string>
#include <vector>

using qrt_test::define;

namespace {

class TableFileNamed : public qrt_test::EngineTest {
protected:
    std::string path(const char *name) const { return dir + "/" + name; }

    // A WORD and a CSTRING20 field with `count` records, saved to file.
    void saved_table(const char *name, int count, const char *file) {
        ASSERT_EQ(define(7, name, {"Number", "Label"}, {"WORD", "CSTRING20"}), 0);
        ASSERT_EQ(OpenTable(7, name, TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(7, name);
        for (int i = 1; i <= count; ++i) {
            uint8_t record[22] = {0};
            record[0] = static_cast<uint8_t>(i);
            std::snprintf(reinterpret_cast<char *>(record + 2), 20, "label %d", i);
            ASSERT_EQ(TbAddRecord(t, record, 22, TB_ADD_LAST), 0);
        }
        t->sortOrder = TB_SORT_ASC;
        t->keyFieldCount = 1;
        std::string target = path(file);
        std::vector<char> buffer(target.begin(), target.end());
        buffer.push_back('\0');
        ASSERT_EQ(SaveTable(7, name, buffer.data()), 0);
    }

    test_tree::TempTree tree;
    std::string dir = tree.root_text();
};

// The stored name and the base name are both taken in the client: the
// table still loads, under the name asked for, as fOpenTable loads it.
TEST_F(TableFileNamed, LoadsUnderTheChosenNameWhenTheFilesNamesAreTaken) {
    saved_table("Items", 3, "Items.db");
    ASSERT_EQ(fOpenTableAs(7, path("Items.db").c_str(), "Copy", TB_OPEN_UPDATE), 0);
    TableInfo *loaded = GetTableInfo(7, "Copy");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "Copy");
    EXPECT_EQ(TbGetNbRecs(loaded), 3);
    EXPECT_EQ(loaded->openMode, TB_OPEN_UPDATE);
    EXPECT_EQ(loaded->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(loaded->keyFieldCount, 1);
    EXPECT_STREQ(static_cast<char *>(TbGetFieldAddress(loaded, 3, 2)), "label 3");
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(7, "Items")), 3);  // the original stays
    EXPECT_EQ(GetTbClient(0xFFFF, 0), nullptr);            // the file was read in a client of its own, now gone
    uint8_t more[22] = {9};
    EXPECT_EQ(TbAddRecord(loaded, more, 22, TB_ADD_LAST), 0);
    EXPECT_EQ(CloseTable(7, "Copy"), 0);
    EXPECT_EQ(GetTableInfo(7, "Copy"), nullptr);
}

// The name is taken: nothing is loaded, the holder comes back.  A missing
// or broken file answers its error and defines nothing.
TEST_F(TableFileNamed, TakenNameAndBadFilesLoadNothing) {
    saved_table("Items", 2, "items.db");
    EXPECT_EQ(fOpenTableAs(7, path("items.db").c_str(), "ITEMS", TB_OPEN_READ),
              reinterpret_cast<intptr_t>(GetTableInfo(7, "Items")));
    EXPECT_EQ(fOpenTableAs(8, path("none.db").c_str(), "T", TB_OPEN_READ), TB_ERR_NO_FILE);
    qrt_test::write_file(path("bad.db"), std::string(40, 'x'));
    EXPECT_EQ(fOpenTableAs(8, path("bad.db").c_str(), "T", TB_OPEN_READ), TB_ERR_BAD_FILE);
    EXPECT_EQ(GetTableInfo(8, "T"), nullptr);
    EXPECT_EQ(fOpenTableAs(8, path("items.db").c_str(), "", TB_OPEN_READ), TB_ERR_NOT_FOUND);
}

}  // namespace
