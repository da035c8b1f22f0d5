// A list file whose records no scan writes is refused before any compare,
// naming the first bad record; a list with odd but possible names loads.
#include "compare/file_tables.h"
#include "compare/list_files.h"

#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using compare::FileRecord;

namespace {

constexpr int32_t kCursor = compare::kListCursor;
// This comes to 907, so record 2 starts at byte 907 + sizeof(FileRecord). load_damaged patches raw
// bytes at these offsets, so the sum must change whenever the saved layout does.
constexpr size_t kRecords = 151 + 42 * 18;  // where a list file's records start

// SetUp saves a three-record MASTER table and keeps the file's bytes in `good`; each load_damaged
// call patches a fresh copy of them, so damage from one case never reaches the next. MASTER stays
// open while the damaged copy is loaded as SLAVE under the same cursor.
class ListCheck : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
        compare::TableSizes sizes;
        compare::define_file_table(kCursor, "MASTER", sizes);
        for (int i = 1; i <= 3; ++i) {
            // Zeroed first, so the fields not set below, such as szFileType and st_gid, are zero
            // in the good file.
            FileRecord r{};
            std::snprintf(r.szFileName, sizeof r.szFileName, "F%d.TXT", i);
            // Nine characters, with the closing backslash at index 8; the damage cases index into
            // this exact text, so a change here must be carried over to them.
            std::snprintf(r.szPath, sizeof r.szPath, "\\DIR\\SUB\\");
            std::snprintf(r.szDiff, sizeof r.szDiff, "------");
            r.st_size = i * 100;
            r.mtime = 1700000000 + i;
            ASSERT_EQ(AddRecord(kCursor, "MASTER", &r, sizeof r, TB_ADD_LAST), TB_OK);
        }
        ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("good.db")), TB_OK);
        std::ifstream in(path("good.db"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Runs before the members are destroyed, so the tables are finished with while `tree` still
    // exists.
    void TearDown() override { AllClientDone(); }
    std::string path(const std::string &name) const { return (tree.root() / name).string(); }
    // The good file with record `recno` changed by `damage`, loaded as the slave list.
    compare::LoadedList load_damaged(uint16_t recno, const std::function<void(FileRecord &)> &damage) {
        std::string bytes = good;
        FileRecord r;
        // Record numbers start at 1; passing 0 would wrap the subtraction and give an offset far
        // outside the file.
        const size_t at = kRecords + sizeof r * (recno - 1u);
        std::memcpy(&r, &bytes[at], sizeof r);
        damage(r);
        std::memcpy(&bytes[at], &r, sizeof r);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load_list reads it.
        std::ofstream(path("damaged.db"), std::ios::binary) << bytes;
        return compare::load_list(kCursor, path("damaged.db"), "SLAVE");
    }

    test_tree::TempTree tree;
    std::string good;
};

// Each `what` is both the trace label and the exact fault text expected. The memset cases fill a
// whole field so that no terminating zero is left; the directory is filled with backslashes so
// that it still begins as it should.
TEST_F(ListCheck, ARecordNoScanWritesIsNamedAndTheListRefused) {
    const struct {
        const char *what;
        std::function<void(FileRecord &)> damage;
    } cases[] = {
        {"the file name has no end inside its field", [](FileRecord &r) { std::memset(r.szFileName, 'A', sizeof r.szFileName); }},
        {"the directory has no end inside its field", [](FileRecord &r) { std::memset(r.szPath, '\\', sizeof r.szPath); }},
        {"the file-system name has no end inside its field", [](FileRecord &r) { std::memset(r.szFileType, 'X', sizeof r.szFileType); }},
        {"the difference code has no end inside its field", [](FileRecord &r) { std::memset(r.szDiff, '-', sizeof r.szDiff); }},
        {"the file name is empty", [](FileRecord &r) { r.szFileName[0] = '\0'; }},
        {"the file name holds a control character", [](FileRecord &r) { r.szFileName[1] = '\x1f'; }},
        {"the file name holds a path separator", [](FileRecord &r) { r.szFileName[1] = '\\'; }},
        {"the file name holds a path separator", [](FileRecord &r) { r.szFileName[1] = '/'; }},
        {"the directory does not begin and end with a backslash", [](FileRecord &r) { r.szPath[0] = 'D'; }},
        {"the directory does not begin and end with a backslash", [](FileRecord &r) { r.szPath[8] = '\0'; }},
        {"the directory does not begin and end with a backslash", [](FileRecord &r) { r.szPath[0] = '\0'; }},
        {"the directory holds a control character", [](FileRecord &r) { r.szPath[3] = '\x7f'; }},
        {"the size is beyond any file's", [](FileRecord &r) { r.st_gid = 0xFFFF; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Record 2 has a good record on either side, so the check has to get past the first one
        // and count from 1.
        const compare::LoadedList slave = load_damaged(2, c.damage);
        EXPECT_FALSE(slave.loaded);
        EXPECT_EQ(slave.fault, std::string("record 2: ") + c.what);
        // A refusal must leave no SLAVE table behind, not even one holding the good first record.
        EXPECT_EQ(GetTableInfo(kCursor, "SLAVE"), nullptr);
    }
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kCursor, "MASTER")), 3);  // the other side as it was
}

// Bytes a scan does write: any byte of the code page above 127, a space, a
// colon, a directory of the root alone, the largest sizes.
TEST_F(ListCheck, OddButPossibleRecordsLoad) {
    // Writing the root directory over the longer path leaves old bytes after the new terminator,
    // so this case also shows that such leftovers are accepted.
    const std::function<void(FileRecord &)> cases[] = {
        [](FileRecord &r) { std::strcpy(r.szFileName, "\xff\xfe name: x"); },
        [](FileRecord &r) { std::strcpy(r.szPath, "\\"); },
        [](FileRecord &r) { compare::set_file_size(r, 0x7FFFFFFFFFFFFFFFull); },
        [](FileRecord &r) { r.mtime = -1; },
    };
    for (const auto &damage : cases) {
        // Damages the last record, so the load succeeds only if the check accepts the list to its
        // end.
        const compare::LoadedList slave = load_damaged(3, damage);
        EXPECT_TRUE(slave.loaded) << slave.fault;
        EXPECT_EQ(slave.fault, "");
    }
}

}  // namespace
