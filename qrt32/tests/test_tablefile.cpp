// Table files: the format byte for byte, saving, loading, and hostile files.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "src/engine/engine.h"
#include "platform/test_seams.h"

#include <filesystem>
#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::read_file;
using qrt_test::write_file;

namespace fs = std::filesystem;

namespace {

std::string current_dir() {
    char buffer[4096];
    platform::current_directory(buffer, sizeof buffer);
    return buffer;
}

// Fixture for the file tests: it works in a temporary tree and adds a check to the base class's
// clearing of clients, namely that the current directory at the end is the one noted at the start.
// A derived fixture must keep calling the base SetUp and TearDown, or tables of one test would
// still be defined in the next.
class TableFile : public qrt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start_dir = current_dir();
    }
    void TearDown() override {
        EXPECT_EQ(current_dir(), start_dir);  // no call leaves the directory changed
        // Zero disarms the simulated write failure, so a test that ends early cannot leave it
        // armed for the next one.
        platform::fail_write_after(0);
        EngineTest::TearDown();
    }
    std::string path(const char *name) const { return dir + "/" + name; }

    // A WORD and a CSTRING20 field with `count` records.
    TableInfo *small_table(const char *name, int count) {
        EXPECT_EQ(define(7, name, {"Number", "Label"}, {"WORD", "CSTRING20"}), 0);
        EXPECT_EQ(OpenTable(7, name, TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(7, name);
        for (int i = 1; i <= count; ++i) {
            // A record is 2 bytes of WORD and 20 of text, so the label starts at offset 2. Just
            // the low byte of the WORD is filled: from record 256 on the number wraps to 0 while
            // the label still counts on.
            uint8_t record[22] = {0};
            record[0] = static_cast<uint8_t>(i);
            std::snprintf(reinterpret_cast<char *>(record + 2), 20, "label %d", i);
            EXPECT_EQ(TbAddRecord(t, record, 22, TB_ADD_LAST), 0);
        }
        return t;
    }
    // SaveTable writes into the path buffer it is given, so the path is copied into a writable,
    // NUL-terminated vector and the caller's string stays as it was.
    int32_t save(const char *table, const std::string &file) {
        std::vector<char> buffer(file.begin(), file.end());
        buffer.push_back('\0');
        return SaveTable(7, table, buffer.data());
    }
    // Saves table Src of client 7 to src.db and returns the file's bytes. The table is closed
    // before the return, which frees its name, while the file stays on disk for tests that open or
    // read src.db afterwards.
    std::string saved_bytes(int count) {
        small_table("Src", count);
        EXPECT_EQ(save("Src", path("src.db")), 0);
        CloseTable(7, "Src");
        return read_file(path("src.db"));
    }
    // The order of these two members matters: members are initialised as declared, and dir asks
    // the tree for its root.
    test_tree::TempTree tree;
    std::string dir = tree.root_text(), start_dir;
};

// Overwrites two bytes in place, low byte first, as the file stores its 16-bit values: 105 becomes
// 69 00 in hex. The string does not grow, so at + 1 must already lie inside it.
void put16(std::string &bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

TEST_F(TableFile, FormatByteForByte) {
    std::string bytes = saved_bytes(3);
    // The fixed header takes 151 bytes, then two fields take 2 × (21 + 21) = 84 for their name and
    // type slots, and three records of 22 take 66, which makes 301.
    ASSERT_EQ(bytes.size(), 151u + 84 + 3 * 22);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x6A\x00", 2));
    EXPECT_EQ(bytes.substr(8, 4), std::string("Src\0", 4));
    // The stored file name has lost its directory, although the table was saved under a full path.
    EXPECT_EQ(bytes.substr(29, 7), std::string("src.db\0", 7));
    EXPECT_EQ(bytes[112], 2);        // field count
    EXPECT_EQ(bytes[114], 22);       // record size
    EXPECT_EQ(bytes[118], 3);        // record count
    EXPECT_EQ(bytes.substr(128, 12), std::string("APPLICATION\0", 12));
    // A slot holds a length byte, then the name in upper case. The field names stand together
    // before the types, so the first type slot follows two name slots, at 151 + 42.
    EXPECT_EQ(bytes.substr(151, 8), std::string("\x06NUMBER\0", 8));
    EXPECT_EQ(bytes.substr(151 + 42, 6), std::string("\x04WORD\0", 6));
    // The records begin at 151 + 84 = 235, and the label follows the two-byte WORD at 237.
    EXPECT_EQ(bytes[235], 1);        // first record's WORD
    EXPECT_EQ(bytes.substr(237, 8), std::string("label 1\0", 8));
}

TEST_F(TableFile, HeaderSize) {
    std::vector<const char *> names, types;
    // There is one slot more than the 18 fields, and it stays zeroed behind the last name, as in
    // the lists that slots() builds.
    std::vector<TbName> f(19), ty(19);
    std::memset(f.data(), 0, f.size() * sizeof(TbName));
    std::memset(ty.data(), 0, ty.size() * sizeof(TbName));
    for (int i = 0; i < 18; ++i) {
        std::snprintf(f[i], TB_NAME_SLOT, "F%d", i);
        std::snprintf(ty[i], TB_NAME_SLOT, "WORD");
    }
    ASSERT_EQ(DefineTable(7, "Wide", nullptr, 0, 18, f.data(), ty.data(), 1, 0, 0), 0);
    // 151 + 18 × 42 = 907. The size follows from the field count, so the table need not be open.
    EXPECT_EQ(TbfHeaderSize(GetTableInfo(7, "Wide")), 907u);
    EXPECT_EQ(TbfHeaderSize(nullptr), 0u);
}

TEST_F(TableFile, RoundTripThroughFOpenTable) {
    TableInfo *t = small_table("Items", 40);
    // These are set straight on the descriptor, to give the header values that the load below can
    // be seen to bring back.
    t->sortOrder = TB_SORT_ASC;
    t->keyFieldCount = 1;
    ASSERT_EQ(save("Items", path("items.db")), 0);
    EXPECT_EQ(t->modified, 0);
    char name[32] = "";
    ASSERT_EQ(fOpenTable(8, path("items.db").c_str(), name, TB_OPEN_UPDATE), 0);
    EXPECT_STREQ(name, "Items");
    TableInfo *loaded = GetTableInfo(8, "Items");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(TbGetNbRecs(loaded), 40);
    // The loaded table has room for exactly its 40 records, so the record added at the end of this
    // test has to make it grow.
    EXPECT_EQ(loaded->capacity, 40);
    EXPECT_EQ(loaded->openMode, TB_OPEN_UPDATE);
    EXPECT_EQ(loaded->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(loaded->keyFieldCount, 1);
    EXPECT_EQ(loaded->growth, 25);
    EXPECT_EQ(loaded->modified, 0);
    EXPECT_STREQ(loaded->fileName, "items.db");
    EXPECT_STREQ(static_cast<char *>(TbGetFieldAddress(loaded, 40, 2)), "label 40");
    uint8_t more[22] = {99};
    EXPECT_EQ(TbAddRecord(loaded, more, 22, TB_ADD_LAST), 0);  // and it grows as usual
}

// The file stores the name Items, which client 7 already holds, so the load falls back to the base
// name of other.db. The second load finds that name taken too and answers with a table's address,
// so a nonzero result of fOpenTable is not necessarily an error code.
TEST_F(TableFile, TakenNameLoadsUnderTheBaseName) {
    small_table("Items", 2);
    ASSERT_EQ(save("Items", path("other.db")), 0);
    char name[32] = "";
    EXPECT_EQ(fOpenTable(7, path("other.db").c_str(), name, TB_OPEN_READ), 0);
    EXPECT_STREQ(name, "other");
    EXPECT_NE(GetTableInfo(7, "other"), nullptr);
    // Both names taken: the existing descriptor comes back.
    EXPECT_EQ(fOpenTable(7, path("other.db").c_str(), name, TB_OPEN_READ),
              reinterpret_cast<intptr_t>(GetTableInfo(7, "other")));
}

TEST_F(TableFile, MissingFileDefinesNothing) {
    char name[32] = "unchanged";
    EXPECT_EQ(fOpenTable(7, path("none.db").c_str(), name, TB_OPEN_READ), TB_ERR_NO_FILE);
    // Not even a system table exists for the client, so the failed open has left nothing to clean
    // up.
    EXPECT_EQ(GetSystemTable(7), nullptr);
}

TEST_F(TableFile, OpenTableLoadsIntoADefinedTable) {
    // The file still carries the name Src, yet it loads into Load and later into Old: the table
    // keeps the name it was defined with. Version 105 is accepted and 104 refused.
    std::string bytes = saved_bytes(3);
    put16(bytes, 2, 7);  // sort order 7 reads as 0
    put16(bytes, 4, 0);  // growth 0 reads as 25
    put16(bytes, 0, 105);
    write_file(path("v105.db"), bytes);
    std::vector<TbName> f = qrt_test::slots({"Number", "Label"}), ty = qrt_test::slots({"WORD", "CSTRING20"});
    ASSERT_EQ(DefineTable(7, "Load", path("v105.db").c_str(), 0, 2, f.data(), ty.data(), 1, 0, 0), 0);
    ASSERT_EQ(OpenTable(7, "Load", TB_OPEN_READ), 0);
    TableInfo *t = GetTableInfo(7, "Load");
    EXPECT_EQ(TbGetNbRecs(t), 3);
    EXPECT_EQ(t->sortOrder, 0);
    EXPECT_EQ(t->growth, 25);
    // The table was defined with room for one record, and the load raised that to the three in the
    // file.
    EXPECT_EQ(t->capacity, 3);
    EXPECT_STREQ(static_cast<char *>(TbGetFieldAddress(t, 3, 2)), "label 3");

    put16(bytes, 0, 104);
    write_file(path("v104.db"), bytes);
    ASSERT_EQ(DefineTable(7, "Old", path("v104.db").c_str(), 0, 2, f.data(), ty.data(), 1, 0, 0), 0);
    EXPECT_EQ(OpenTable(7, "Old", TB_OPEN_READ), TB_ERR_BAD_FILE);
    // The refused file leaves the definition in place, with no records in it.
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(7, "Old")), 0);
}

TEST_F(TableFile, OpenTableRefusesAnotherLayout) {
    // The file holds a WORD and a CSTRING20, while the table below is defined with a single LONG.
    // The refusal must leave that definition as it was, so the field count is still 1 afterwards
    // and not the file's 2.
    saved_bytes(2);
    std::vector<TbName> f = qrt_test::slots({"Number"}), ty = qrt_test::slots({"LONG"});
    ASSERT_EQ(DefineTable(7, "Other", path("src.db").c_str(), 0, 1, f.data(), ty.data(), 1, 0, 0), 0);
    EXPECT_EQ(OpenTable(7, "Other", TB_OPEN_UPDATE), TB_ERR_BAD_FILE);
    TableInfo *t = GetTableInfo(7, "Other");
    EXPECT_EQ(t->fieldCount, 1);
    EXPECT_EQ(TbGetNbRecs(t), 0);
    std::vector<TbName> f2 = qrt_test::slots({"A"}), ty2 = qrt_test::slots({"WORD"});
    ASSERT_EQ(DefineTable(7, "Absent", path("nothing.db").c_str(), 0, 1, f2.data(), ty2.data(), 1, 0, 0), 0);
    EXPECT_EQ(OpenTable(7, "Absent", TB_OPEN_READ), TB_ERR_NO_FILE);
}

TEST_F(TableFile, SaveLeavesTheNameInThePathBuffer) {
    small_table("T", 1);
    std::string target = path("LIST.DB");
    std::vector<char> buffer(target.begin(), target.end());
    buffer.push_back('\0');
    EXPECT_EQ(SaveTable(7, "T", buffer.data()), 0);
    // The caller's buffer ends up with the bare file name, while the descriptor keeps the full
    // path. A caller that wants to save again through the same buffer must put the path back
    // first.
    EXPECT_STREQ(buffer.data(), "LIST.DB");
    EXPECT_STREQ(GetTableInfo(7, "T")->fileName, target.c_str());
    EXPECT_EQ(Exists(target.c_str()), 1);
    char name[] = "x";
    EXPECT_EQ(SaveTable(7, "none", name), TB_ERR_NOT_FOUND);
    // A table that is defined but not opened gives a different error from a name that is not
    // defined.
    ASSERT_EQ(define(7, "Closed", {"A"}, {"WORD"}), 0);
    EXPECT_EQ(SaveTable(7, "Closed", name), TB_ERR_OPEN_STATE);
}

TEST_F(TableFile, EmptyTableWritesTheHeaderOnly) {
    EXPECT_EQ(saved_bytes(0).size(), 151u + 84);
}

// The write observer is a plain function without a context argument, so it finds the vector
// through this pointer. The pointer must be set before the observer is installed, and the observer
// removed before the vector goes out of scope.
std::vector<uint32_t> *write_sizes = nullptr;
void record_write(uint32_t count) { write_sizes->push_back(count); }

TEST_F(TableFile, RecordsAtTheOneCallLimit) {
    // 2 × 16,383 = 32,766 bytes go in one call; 32,767 bytes record by record.
    for (const char *type : {"CSTRING16383", "CSTRING32767"}) {
        int count = std::strcmp(type, "CSTRING16383") == 0 ? 2 : 1;
        std::vector<TbName> f = qrt_test::slots({"Blob"}), ty = qrt_test::slots({type});
        ASSERT_EQ(DefineTable(7, "Big", nullptr, 0, 1, f.data(), ty.data(), 1, 0, 0), 0);
        ASSERT_EQ(OpenTable(7, "Big", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(7, "Big");
        std::vector<char> record(t->recordSize, 'r');
        for (int i = 0; i < count; ++i) TbAddRecord(t, record.data(), t->recordSize, TB_ADD_LAST);
        std::vector<uint32_t> sizes;
        write_sizes = &sizes;
        platform::observe_writes(record_write);
        ASSERT_EQ(save("Big", path(type)), 0);
        platform::observe_writes(nullptr);
        uint32_t data = static_cast<uint32_t>(t->recordSize) * count;
        EXPECT_EQ(read_file(path(type)).size(), 151u + 42 + data);
        // The last write carries record data: 32,766 bytes for the two smaller records together,
        // 32,767 for the single larger one. The earlier writes belong to the header.
        EXPECT_EQ(sizes.back(), data < 32767 ? data : 32767u) << type;
        for (uint32_t size : sizes) EXPECT_LE(size, 32767u);
        CloseTable(7, "Big");
    }
    std::string a = read_file(path("CSTRING16383")), b = read_file(path("CSTRING32767"));
    // The headers differ in type name and counts, so the comparison starts behind them, at 151 +
    // 42 = 193. It covers the length of the shorter file, which has one byte less of record data.
    EXPECT_EQ(a.substr(151 + 42), b.substr(151 + 42, a.size() - 151 - 42));
}

TEST_F(TableFile, LargeTableRecordByRecordGivesTheSameBytes) {
    TableInfo *t = small_table("Many", 3000);  // 66,000 bytes of records
    ASSERT_EQ(save("Many", path("many.db")), 0);
    std::string bytes = read_file(path("many.db"));
    ASSERT_EQ(bytes.size(), 151u + 84 + 3000 * 22);
    // The file is compared with the table's own storage, so record numbers that wrap after 255 do
    // not matter here.
    EXPECT_EQ(std::memcmp(bytes.data() + 235, t->data, 3000 * 22), 0);
    EXPECT_EQ(t->currentRecord, 3000);
}

// Every cut of a good file, and files whose counts disagree.
TEST_F(TableFile, HostileFilesAreRejectedAndDefineNothing) {
    std::string good = saved_bytes(3);
    std::vector<std::string> hostile;
    // The good file has 301 bytes, so this gives 300 files, cut at lengths 1 to 300 within the
    // header, the slots and the records. The empty file is tried separately at the end.
    for (size_t cut = 1; cut < good.size(); ++cut) hostile.push_back(good.substr(0, cut));
    // Works on a copy, so a patched file differs from the good one in a single 16-bit value and a
    // refusal can be traced to it.
    auto patched = [&](size_t at, uint16_t value) {
        std::string bytes = good;
        put16(bytes, at, value);
        return bytes;
    };
    hostile.push_back(patched(112, 0xFFFF));  // huge field count
    hostile.push_back(patched(112, 3));       // more fields than stored
    hostile.push_back(patched(114, 21));      // record size not the sum of the types
    hostile.push_back(patched(118, 0xFFFF));  // more records than the file holds
    hostile.push_back(patched(118, 2));       // fewer records than the file holds
    std::string unknown = good;
    // The offset skips the two field names and the length byte of the first type slot. Four
    // letters replace WORD, so the length stays right and just the type name is unknown.
    std::memcpy(&unknown[151 + 42 + 1], "ZZZZ", 4);  // unknown type
    hostile.push_back(unknown);
    std::string long_slot = good;
    long_slot[151] = 60;  // a name slot claiming 60 characters
    hostile.push_back(long_slot);
    hostile.push_back(good + "trailing");

    for (size_t i = 0; i < hostile.size(); ++i) {
        write_file(path("bad.db"), hostile[i]);
        char name[32] = "";
        // The index printed on failure tells which file it was: below 300 it is a cut to i + 1
        // bytes, and from 300 on the patched files follow in the order they were added.
        EXPECT_EQ(fOpenTable(9, path("bad.db").c_str(), name, TB_OPEN_READ), TB_ERR_BAD_FILE) << i;
        EXPECT_EQ(GetTableInfo(9, "Src"), nullptr) << i;
    }
    write_file(path("empty.db"), "");
    char name[32];
    EXPECT_EQ(fOpenTable(9, path("empty.db").c_str(), name, TB_OPEN_READ), TB_ERR_BAD_FILE);
}

TEST_F(TableFile, FailedSaveKeepsThePreviousFile) {
    small_table("Keep", 3);
    ASSERT_EQ(save("Keep", path("keep.db")), 0);
    std::string before = read_file(path("keep.db"));
    TableInfo *t = GetTableInfo(7, "Keep");
    uint8_t record[22] = {42};
    // The added record makes the table differ from the file, so a save that did reach keep.db
    // would show in the comparisons below.
    TbAddRecord(t, record, 22, TB_ADD_LAST);
    // The header takes three writes and the records one.
    for (int k = 1; k <= 4; ++k) {
        platform::fail_write_after(k);
        EXPECT_EQ(save("Keep", path("keep.db")), TB_ERR_DISK_FULL) << k;
        platform::fail_write_after(0);
        EXPECT_EQ(read_file(path("keep.db")), before) << k;
        // One directory entry means that keep.db is alone: the failed save has left no partial
        // file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << k;
    }
    fs::permissions(path("keep.db"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(save("Keep", path("keep.db")), -5);
    EXPECT_EQ(read_file(path("keep.db")), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // Write permission has to come back before the last save, which then succeeds and brings the
    // fourth record into the file.
    fs::permissions(path("keep.db"), fs::perms::owner_all);
    EXPECT_EQ(save("Keep", path("keep.db")), 0);
    EXPECT_NE(read_file(path("keep.db")), before);
}

TEST_F(TableFile, SaveIntoAMissingDirectoryFails) {
    small_table("T", 1);
    EXPECT_LT(save("T", path("no/such/dir/t.db")), 0);
}

TEST_F(TableFile, DiskTablesCannotBeSaved) {
    std::vector<TbName> f = qrt_test::slots({"A"}), ty = qrt_test::slots({"WORD"});
    ASSERT_EQ(DefineTable(7, "D", path("d.db").c_str(), TB_DISK, 1, f.data(), ty.data(), 1, 0, 0), 0);
    // The table is refused for being a disk table before its open state counts: it was not opened,
    // yet the answer is not TB_ERR_OPEN_STATE.
    EXPECT_EQ(TbSaveTable(GetTableInfo(7, "D")), TB_ERR_UNSUPPORTED);
    EXPECT_EQ(SaveTableDisk(nullptr), TB_ERR_UNSUPPORTED);
}

// Files found by the fuzzer: each must load or be refused, never crash, and
// a table loaded from one can be read whole and sorted.
TEST_F(TableFile, RegressionCorpusNeverCrashes) {
    fs::path corpus = fs::path(QRT_SOURCE_DIR) / "tests" / "corpus" / "tablefile";
    if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
    for (const auto &entry : fs::directory_iterator(corpus)) {
        char name[32] = "";
        intptr_t result = fOpenTable(11, entry.path().string().c_str(), name, TB_OPEN_READ);
        EXPECT_TRUE(result == 0 || result == TB_ERR_BAD_FILE) << entry.path();
        if (TableInfo *t = result == 0 ? GetTableInfo(11, name) : nullptr) {
            // The extra byte keeps the vector from being empty, so data() points to real storage
            // even for a record size of 0.
            std::vector<uint8_t> record(t->recordSize + 1u);
            for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i)
                EXPECT_EQ(TbGetRecord(t, i, record.data(), t->recordSize), 0);
            // Sorts on up to three key fields, and on fewer when the table has fewer, since a key
            // count must not exceed the field count.
            EXPECT_EQ(TbSortTable(t, TB_SORT_ASC, t->fieldCount < 3 ? t->fieldCount : 3), 0);
        }
        // The client is closed after each file, so that a name still held from one file cannot
        // change how the next one loads.
        CloseCursor(11);
    }
}

// The header routines called directly on a defined, open table make its
// storage fit what they read: with new arrays (mode 1) a table of one WORD
// field takes a file of 50 records of 22 bytes; into its own layout (mode 0)
// a table with room for one record takes all 50.
TEST_F(TableFile, HeaderRoutinesMakeRoomForTheStoredRecords) {
    // The file holds 50 × 22 = 1100 bytes of records. The first case starts with room for 100 × 2
    // = 200 bytes and the second with room for 22, so both would overflow if the storage stayed as
    // defined.
    saved_bytes(50);
    struct Case {
        int32_t allocate;
        std::initializer_list<const char *> fields, types;
        int32_t capacity;
    } cases[] = {{1, {"A"}, {"WORD"}, 100}, {0, {"Number", "Label"}, {"WORD", "CSTRING20"}, 1}};
    for (const Case &c : cases) {
        ASSERT_EQ(define(7, "Hdr", c.fields, c.types, c.capacity), 0);
        ASSERT_EQ(OpenTable(7, "Hdr", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(7, "Hdr");
        int32_t file = platform::file_open(path("src.db").c_str(), platform::OpenMode::Read);
        ASSERT_GE(file, 0);
        // The header must be read first: it sets the layout and leaves the file at the first
        // record, where ReadTableData goes on with the byte count it is given.
        EXPECT_EQ(ReadTableHeader(file, t, c.allocate), 0) << c.allocate;
        EXPECT_EQ(ReadTableData(t, file, 50u * 22), 0) << c.allocate;
        platform::file_close(file);
        ASSERT_EQ(t->recordSize, 22);
        ASSERT_EQ(TbGetNbRecs(t), 50);
        uint8_t record[22];
        EXPECT_EQ(TbGetRecord(t, 50, record, 22), 0);
        EXPECT_STREQ(reinterpret_cast<char *>(record + 2), "label 50");
        // One more record and a save show that the table can be used normally after the direct
        // calls. The file then has 235 + 51 × 22 = 1357 bytes.
        uint8_t added[22] = {51};
        EXPECT_EQ(TbAddRecord(t, added, 22, TB_ADD_LAST), 0);
        EXPECT_EQ(save("Hdr", path("hdr.db")), 0);
        EXPECT_EQ(read_file(path("hdr.db")).size(), 151u + 84 + 51 * 22);
        // Frees the name Hdr, which the next case defines again with another layout.
        CloseTable(7, "Hdr");
    }
}

// A record too large for one write call goes out through the record buffer,
// which follows the layout a header read brings.
TEST_F(TableFile, LargeRecordsReadThroughTheHeaderRoutinesSaveWhole) {
    ASSERT_EQ(define(7, "Big", {"Text"}, {"CSTRING40000"}), 0);
    ASSERT_EQ(OpenTable(7, "Big", TB_OPEN_NEW), 0);
    std::string text(40000, 'x');
    ASSERT_EQ(TbAddRecord(GetTableInfo(7, "Big"), text.data(), 40000, TB_ADD_LAST), 0);
    ASSERT_EQ(save("Big", path("big.db")), 0);
    CloseTable(7, "Big");

    // This table's records are two bytes long. A record buffer that kept that size after the
    // header read could not hold the 40,000-byte record when the table is saved.
    ASSERT_EQ(define(7, "Small", {"A"}, {"WORD"}, 4), 0);
    ASSERT_EQ(OpenTable(7, "Small", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(7, "Small");
    int32_t file = platform::file_open(path("big.db").c_str(), platform::OpenMode::Read);
    ASSERT_GE(file, 0);
    EXPECT_EQ(ReadTableHeader(file, t, 1), 0);
    EXPECT_EQ(ReadTableData(t, file, 40000), 0);
    platform::file_close(file);
    EXPECT_EQ(save("Small", path("big-again.db")), 0);
    std::string before = read_file(path("big.db")), after = read_file(path("big-again.db"));
    ASSERT_EQ(after.size(), before.size());
    // All but the file name at 29 and the capacity at 116 (the record count now).
    EXPECT_EQ(after.substr(0, 29), before.substr(0, 29));
    // Bytes 110 to 115 lie between the two skipped ranges. The last comparison starts at 118,
    // right after the capacity, and takes in the slots and the whole record.
    EXPECT_EQ(after.substr(110, 6), before.substr(110, 6));
    EXPECT_TRUE(after.compare(118, std::string::npos, before, 118) == 0);
}

// A header written by hand, field by field at its offsets: every value
// reaches its own descriptor field, and saving the table writes the same
// bytes back.
TEST_F(TableFile, EveryHeaderOffsetByHand) {
    // The string starts zeroed and is overwritten in place, so names end in zero bytes without a
    // terminator being written and later offsets do not move.
    std::string bytes(151, '\0');
    auto text = [&](size_t at, const char *value) { bytes.replace(at, std::strlen(value), value); };
    put16(bytes, 0, 106);    // version
    put16(bytes, 2, 1);      // sort order
    put16(bytes, 4, 7);      // growth
    put16(bytes, 6, 1);      // header flag
    text(8, "HAND");         // table name
    text(29, "hand.db");     // file name
    put16(bytes, 110, 0);    // flags
    put16(bytes, 112, 2);    // field count
    put16(bytes, 114, 6);    // record size
    put16(bytes, 116, 2);    // capacity
    put16(bytes, 118, 2);    // record count
    put16(bytes, 120, 1);    // key-field count
    put16(bytes, 122, 2);    // XREF record
    put16(bytes, 124, 5);    // reserved
    put16(bytes, 126, 3);    // table type
    text(128, "APPLICATION");
    put16(bytes, 149, 11);   // XREF change counter
    // Builds a 21-byte slot of length byte, text and zero padding. Four of them, two field names
    // and then two types, make up the 84 bytes behind the header.
    auto slot = [](const char *name) {
        std::string s(21, '\0');
        s[0] = static_cast<char>(std::strlen(name));
        s.replace(1, std::strlen(name), name);
        return s;
    };
    bytes += slot("KEY") + slot("SIZE") + slot("WORD") + slot("LONG");
    // Two records of 2 + 4 bytes, low byte first: key 2 with size 16, then key 1 with size 32, in
    // the descending order that the header states. The length is given because the zero bytes
    // would end the literal early.
    bytes += std::string("\x02\x00\x10\x00\x00\x00\x01\x00\x20\x00\x00\x00", 12);
    ASSERT_EQ(bytes.size(), 151u + 84 + 12);
    write_file(path("hand.db"), bytes);

    std::vector<TbName> f = qrt_test::slots({"Key", "Size"}), ty = qrt_test::slots({"WORD", "LONG"});
    ASSERT_EQ(DefineTable(7, "HAND", path("hand.db").c_str(), 0, 2, f.data(), ty.data(), 1, 0, 0), 0);
    ASSERT_EQ(OpenTable(7, "HAND", TB_OPEN_UPDATE), 0);
    TableInfo *t = GetTableInfo(7, "HAND");
    EXPECT_EQ(t->version, 106);
    EXPECT_EQ(t->sortOrder, TB_SORT_DESC);
    EXPECT_EQ(t->growth, 7);
    EXPECT_EQ(t->headerFlag, 1);
    EXPECT_STREQ(t->name, "HAND");
    EXPECT_EQ(t->flags, TB_STATIC_MEM);
    EXPECT_EQ(t->fieldCount, 2);
    EXPECT_EQ(t->recordSize, 6);
    EXPECT_EQ(t->capacity, 2);
    EXPECT_EQ(TbGetNbRecs(t), 2);
    EXPECT_EQ(t->keyFieldCount, 1);
    EXPECT_EQ(t->xrefRecord, 2);
    EXPECT_EQ(t->reserved, 5);
    EXPECT_EQ(t->tableType, 3);
    EXPECT_EQ(t->xrefCounter, 11);
    EXPECT_EQ(qrt_test::word_at(TbGetFieldAddress(t, 2, 1)), 1);
    EXPECT_EQ(*static_cast<int32_t *>(TbGetFieldAddress(t, 2, 2)), 32);
    ASSERT_EQ(TbSaveTable(t), 0);
    // Nothing was added after the load, so capacity and counts are still the file's own, and the
    // stored name is hand.db again because the directory is left out.
    EXPECT_EQ(read_file(path("hand.db")), bytes);
}

// A load that runs out of memory answers 4 and leaves no table behind,
// whichever allocation fails; a name already taken answers that table.
TEST_F(TableFile, LoadsOutOfMemoryAnswerFour) {
    saved_bytes(3);
    intptr_t result = TB_ERR_NO_MEMORY;
    char name[32] = "";
    // Makes the first allocation of the load fail, then the second, and so on, until a load needs
    // fewer than k and succeeds. The starting value of result lets the loop begin, and the limit
    // of 100 ends it if no load succeeds.
    for (int k = 1; k <= 100 && result != 0; ++k) {
        // Clearing comes before arming, so each round starts from the same state and the count
        // covers just the load. The failure is disarmed again before the lookups that check the
        // outcome.
        AllClientDone();
        qrt::fail_allocation_after(k);
        result = fOpenTable(9, path("src.db").c_str(), name, TB_OPEN_READ);
        qrt::fail_allocation_after(0);
        if (result != 0) {
            EXPECT_EQ(result, TB_ERR_NO_MEMORY) << k;
            EXPECT_EQ(GetTableInfo(9, "Src"), nullptr) << k;
        }
    }
    // Fails if the loop ran out of rounds, in which case success after the last failing allocation
    // was not reached.
    ASSERT_EQ(result, 0);
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(9, "Src")), 3);
}

}  // namespace
