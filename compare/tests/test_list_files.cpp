// Saving and loading the lists: a list goes to a table file and comes back
// on either side; a file that is no list leaves the side's list as it was.
#include "compare/file_tables.h"
#include "compare/list_files.h"

#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using compare::FileRecord;

namespace {

constexpr int32_t kCursor = compare::kListCursor;

class ListFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
    }
    void TearDown() override {
        AllClientDone();
    }
    std::string path(const std::string &name) { return (dir / name).string(); }

    // A file table of n records whose names start with prefix.
    void list(const char *table, int n, const char *prefix) {
        compare::TableSizes sizes;
        compare::define_file_table(kCursor, table, sizes);
        for (int i = 1; i <= n; ++i) {
            FileRecord r{};
            std::snprintf(r.szFileName, sizeof r.szFileName, "%s%d.TXT", prefix, i);
            std::snprintf(r.szPath, sizeof r.szPath, "\\DIR\\");
            r.st_size = i * 100;
            r.mtime = 1700000000 + i;
            r.crc = i;
            ASSERT_EQ(AddRecord(kCursor, table, &r, sizeof r, TB_ADD_LAST), TB_OK);
        }
    }
    std::vector<char> records(const char *table) {
        TableInfo *t = GetTableInfo(kCursor, table);
        if (!t) return {};
        const char *data = static_cast<const char *>(TbGetRecordAddress(t, 1));
        return data ? std::vector<char>(data, data + TbGetNbRecs(t) * sizeof(FileRecord)) : std::vector<char>{};
    }
    uint16_t tables() { return TbGetNbRecs(GetSystemTable(kCursor)); }
    std::vector<char> bytes(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string &file, const std::vector<char> &content) {
        std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    test_tree::TempTree tree;
    fs::path dir = tree.root();
};

// Saved from the master side, loaded on the slave side: the same records,
// under the slave's name, and the master list untouched.
TEST_F(ListFilesTest, AListSavedOnOneSideLoadsOnTheOther) {
    list("MASTER", 3, "M");
    const std::vector<char> saved = records("MASTER");
    ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("list.db")), TB_OK);

    compare::LoadedList slave = compare::load_list(kCursor, path("list.db"), "SLAVE");
    EXPECT_TRUE(slave.loaded);
    EXPECT_EQ(slave.records, 3);
    EXPECT_EQ(records("SLAVE"), saved);
    EXPECT_EQ(records("MASTER"), saved);
    EXPECT_TRUE(compare::is_file_table_layout(GetTableInfo(kCursor, "SLAVE")));
    EXPECT_EQ(tables(), 2);
}

// Loading replaces the side's list, also when the file carries the side's
// own name (a list saved from this side to "master.db").
TEST_F(ListFilesTest, ALoadReplacesTheSidesList) {
    list("MASTER", 2, "OLD");
    ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("master.db")), TB_OK);
    const std::vector<char> saved = records("MASTER");
    CloseTable(kCursor, "MASTER");
    list("MASTER", 5, "NEW");
    list("SLAVE", 1, "S");

    compare::LoadedList master = compare::load_list(kCursor, path("master.db"), "MASTER");
    EXPECT_TRUE(master.loaded);
    EXPECT_EQ(master.records, 2);
    EXPECT_EQ(records("MASTER"), saved);
    EXPECT_EQ(GetNbRecs(kCursor, "SLAVE"), 1);
    EXPECT_EQ(tables(), 2);  // the old list is gone, nothing is left aside
}

// Whatever the file is called: a master list saved as master.db loads on
// the slave side while a master list exists (its stored name and its base
// name are both taken), and SLAVE.db on the master side likewise.
TEST_F(ListFilesTest, AListLoadsOnEitherSideWhateverItsFileName) {
    const struct {
        const char *saved_from, *file, *loaded_on, *other;
    } cases[] = {
        {"MASTER", "master.db", "SLAVE", "MASTER"},
        {"MASTER", "MASTER.db", "SLAVE", "MASTER"},
        {"SLAVE", "SLAVE.db", "MASTER", "SLAVE"},
    };
    for (const auto &c : cases) {
        AllClientDone();
        list(c.saved_from, 3, "F");
        const std::vector<char> saved = records(c.saved_from);
        ASSERT_EQ(compare::save_list(kCursor, c.saved_from, path(c.file)), TB_OK) << c.file;
        list(c.loaded_on, 1, "OLD");

        compare::LoadedList loaded = compare::load_list(kCursor, path(c.file), c.loaded_on);
        EXPECT_TRUE(loaded.loaded) << c.file;
        EXPECT_EQ(loaded.records, 3) << c.file;
        EXPECT_EQ(records(c.loaded_on), saved) << c.file;
        EXPECT_EQ(records(c.other), saved) << c.file;  // untouched
        EXPECT_EQ(tables(), 2) << c.file;
    }
}

// A file that is no list, in every way a user can come by one: the side's
// table is the very same (same records at the same address), no table is
// added, and a side without a table stays without one.
TEST_F(ListFilesTest, AFailedLoadKeepsTheListAsItWas) {
    list("MASTER", 3, "M");
    ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("good.db")), TB_OK);
    const std::vector<char> good = bytes(path("good.db"));

    write(path("text.db"), std::vector<char>{'h', 'e', 'l', 'l', 'o', '\r', '\n'});
    write(path("cut.db"), std::vector<char>(good.begin(), good.end() - 100));
    write(path("empty.db"), {});
    // A table file of another layout: a result table, and a table of 18
    // fields and 458 bytes with its first two fields the other way round.
    compare::define_result_table(kCursor, "OTHER", 1, 10);
    ASSERT_EQ(compare::save_list(kCursor, "OTHER", path("result.db")), TB_OK);
    CloseTable(kCursor, "OTHER");
    {
        const char *types_of_fields[18] = {"CSTRING256", "CSTRING128", "WORD", "WORD", "CSTRING20", "CSTRING16",
                                           "WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD",
                                           "LONG", "LONG", "LONG", "LONG", "LONG"};
        std::vector<TbName> names(19), types(19);
        for (int i = 0; i < 18; ++i) {
            std::snprintf(names[i], TB_NAME_SLOT, "F%d", i + 1);
            std::snprintf(types[i], TB_NAME_SLOT, "%s", types_of_fields[i]);
        }
        ASSERT_EQ(DefineTable(kCursor, "SWAPPED", "SWAPPED.DB", 0, 18, names.data(), types.data(), 1, 0, 0), 0);
        ASSERT_EQ(OpenTable(kCursor, "SWAPPED", TB_OPEN_NEW), TB_OK);
        TableInfo *swapped = GetTableInfo(kCursor, "SWAPPED");
        ASSERT_EQ(swapped->recordSize, sizeof(FileRecord));
        EXPECT_FALSE(compare::is_file_table_layout(swapped));
        ASSERT_EQ(compare::save_list(kCursor, "SWAPPED", path("swapped.db")), TB_OK);
        CloseTable(kCursor, "SWAPPED");
    }

    TableInfo *before = GetTableInfo(kCursor, "MASTER");
    const std::vector<char> kept = records("MASTER");
    const char *files[] = {"text.db", "cut.db", "empty.db", "result.db", "swapped.db", "missing.db"};
    for (const char *file : files) {
        SCOPED_TRACE(file);
        compare::LoadedList master = compare::load_list(kCursor, path(file), "MASTER");
        EXPECT_FALSE(master.loaded);
        EXPECT_EQ(GetTableInfo(kCursor, "MASTER"), before);
        EXPECT_EQ(records("MASTER"), kept);
        EXPECT_EQ(tables(), 1);

        EXPECT_FALSE(compare::load_list(kCursor, path(file), "SLAVE").loaded);
        EXPECT_EQ(GetTableInfo(kCursor, "SLAVE"), nullptr);
        EXPECT_EQ(tables(), 1);
    }
    // The good file still loads after all that.
    EXPECT_TRUE(compare::load_list(kCursor, path("good.db"), "MASTER").loaded);
    EXPECT_EQ(records("MASTER"), kept);
}

// A list that was never scanned has no table: the save fails and writes
// nothing; an empty list saves and loads as empty.
TEST_F(ListFilesTest, SavingWithoutATableFailsAndAnEmptyListRoundTrips) {
    EXPECT_NE(compare::save_list(kCursor, "MASTER", path("none.db")), TB_OK);
    EXPECT_FALSE(fs::exists(path("none.db")));

    list("SLAVE", 0, "S");
    ASSERT_EQ(compare::save_list(kCursor, "SLAVE", path("empty.db")), TB_OK);
    compare::LoadedList master = compare::load_list(kCursor, path("empty.db"), "MASTER");
    EXPECT_TRUE(master.loaded);
    EXPECT_EQ(master.records, 0);
    EXPECT_NE(GetTableInfo(kCursor, "MASTER"), nullptr);
}

}  // namespace
