// The list file of the comparer's own format: lists of any length go out and
// come back whole; a file damaged anywhere is refused and leaves no list;
// lists a table holds still become the table files of today.
#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/list_file.h"
#include "compare/list_files.h"
#include "compare/scan.h"

#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using compare::FileList;
using compare::FileRecord;
using compare::ListRead;

constexpr int32_t kCursor = compare::kListCursor;

// n files in directories of 500, on two volumes, every field set; sorted.
FileList made_list(uint32_t n) {
    FileList list;
    for (uint32_t i = 0; i < n; ++i) {
        FileRecord r;
        std::memset(&r, 0, sizeof r);
        const uint32_t d = i / 500;
        std::snprintf(r.szFileName, sizeof r.szFileName, "F%07u.TXT", static_cast<unsigned>((i * 7919u) % n));
        std::snprintf(r.szPath, sizeof r.szPath, "\\D%05u\\", static_cast<unsigned>(d));
        std::snprintf(r.szFileType, sizeof r.szFileType, "%s", d % 2 ? "NTFS" : "ext2/ext3");
        r.st_dev = static_cast<uint16_t>(d % 2 + 1);
        r.st_rdev = r.st_dev;
        r.st_ino = static_cast<uint16_t>(i);
        r.st_mode = 0x81A4;
        r.st_nlink = static_cast<uint16_t>(1 + i % 3);
        compare::set_file_size(r, (uint64_t{i % 5} << 32) + i);
        r.atime = static_cast<int32_t>(1500000000 + i);
        r.mtime = static_cast<int32_t>(1600000000 - i);
        r.ctime = -static_cast<int32_t>(i);
        r.crc = static_cast<int32_t>(i * 2654435761u);
        list.add(r);
    }
    list.sort();
    return list;
}

std::vector<char> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string &path, const std::vector<char> &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool same_files(const FileList &a, const FileList &b) {
    if (a.size() != b.size() || a.sorted() != b.sorted()) return false;
    for (uint32_t p = 1; p <= a.size(); ++p) {
        const FileRecord x = a.record(p), y = b.record(p);
        if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
}

class ListFileTest : public ::testing::Test {
protected:
    void SetUp() override { AllClientDone(); }
    void TearDown() override { AllClientDone(); }
    std::string path(const std::string &name) const { return (tree.root() / name).string(); }
    test_tree::TempTree tree;
};

// Around the table's limit and well beyond it: every file, field and the
// order come back; the file is told apart by its signature alone.
TEST_F(ListFileTest, ListsOfAnyLengthGoOutAndComeBackWhole) {
    for (uint32_t n : {65535u, 65536u, 200000u}) {
        SCOPED_TRACE(n);
        const FileList list = made_list(n);
        const std::string file = path("list" + std::to_string(n) + ".db");
        ASSERT_EQ(compare::write_list_file(list, file), 0);
        EXPECT_TRUE(compare::has_list_signature(file));
        FileList back;
        ASSERT_EQ(compare::read_list_file(file, back).status, ListRead::Loaded);
        EXPECT_TRUE(same_files(list, back));
        EXPECT_EQ(back.directory_count(), list.directory_count());
    }
}

// Within the limit a list is a table file the engine opens itself; one file
// more does not fit a table, which is then not made.
TEST_F(ListFileTest, AListATableHoldsIsSavedAsATableFile) {
    const FileList list = made_list(65535);
    const compare::TableSizes sizes{5000, 20000};
    ASSERT_TRUE(compare::list_into_table(kCursor, "MASTER", list, sizes));
    ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("table.db")), TB_OK);
    EXPECT_FALSE(compare::has_list_signature(path("table.db")));
    CloseTable(kCursor, "MASTER");

    char name[TB_NAME_SLOT + 1] = {};
    ASSERT_EQ(fOpenTable(kCursor, path("table.db").c_str(), name, TB_OPEN_READ), TB_OK);
    TableInfo *table = GetTableInfo(kCursor, name);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(TbGetNbRecs(table), 65535);
    for (uint32_t p = 1; p <= list.size(); p += 997) {
        const FileRecord expected = list.record(p);
        EXPECT_EQ(std::memcmp(compare::file_record_at(table, static_cast<uint16_t>(p)), &expected, sizeof expected), 0) << p;
    }
    CloseTable(kCursor, name);

    EXPECT_FALSE(compare::list_into_table(kCursor, "MASTER", made_list(65536), sizes));
    EXPECT_EQ(GetTableInfo(kCursor, "MASTER"), nullptr);
}

// A list scanned and put into the table is the table a scan into the table
// makes, byte for byte once saved, names that differ only in case included
// (their order is the walk's, sorted by the engine).
TEST_F(ListFileTest, AScannedListSavesAsTheScansTableFile) {
    test_tree::TempTree files;
    for (const char *name : {"b.txt", "a.txt", "Sub/c.txt", "Sub/deeper/d.txt", "e.TXT", "Sub/f.bin"})
        files.file(name, name);
    if (std::string(1, platform::path_separator()) == "/") {
        files.file("Same.txt", "1");
        files.file("SAME.txt", "22");
    }
    const struct {
        bool crc, relative, subdirectories;
    } options[] = {{true, true, true}, {false, false, true}, {false, true, false}, {true, false, false}};
    for (const auto &o : options) {
        SCOPED_TRACE(std::string(o.crc ? "CRC" : "no CRC") + (o.relative ? ", relative" : ", full") +
                     (o.subdirectories ? ", subdirectories" : ", one level"));
        auto scanned = [&](FileList *list) {
            compare::ScanSettings settings;
            settings.table = "MASTER";
            settings.crc_wanted = o.crc;
            settings.relative_paths = o.relative;
            settings.subdirectories = o.subdirectories;
            settings.sizes = {5000, 20000};
            settings.list = list;
            compare::Scan scan(settings);
            scan.run({files.root_text()});
        };
        scanned(nullptr);
        ASSERT_EQ(compare::save_list(kCursor, "MASTER", path("direct.db")), TB_OK);
        CloseTable(kCursor, "MASTER");
        FileList list;
        scanned(&list);
        ASSERT_TRUE(compare::list_into_table(kCursor, "MASTER", list, {5000, 20000}));
        // The same bare file name: the engine keeps it in the file.
        std::filesystem::create_directory(tree.root() / "other");
        const std::string again = (tree.root() / "other" / "direct.db").string();
        ASSERT_EQ(compare::save_list(kCursor, "MASTER", again), TB_OK);
        EXPECT_EQ(file_bytes(again), file_bytes(path("direct.db")));
        CloseTable(kCursor, "MASTER");
    }
}

// A small list cut short anywhere, or with any byte changed, or with a byte
// more, is refused as damaged (or, cut within the signature, as no list),
// and the list it was read into is left empty.
TEST_F(ListFileTest, ADamagedListFileIsRefusedWherever) {
    FileList list;
    for (const char *name : {"A.TXT", "B.TXT", "C.TXT"}) {
        FileRecord r;
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.szFileName, sizeof r.szFileName, "%s", name);
        std::snprintf(r.szPath, sizeof r.szPath, "%s", name[0] == 'B' ? "\\SUB\\" : "\\");
        std::snprintf(r.szFileType, sizeof r.szFileType, "NTFS");
        r.mtime = 1000;
        list.add(r);
    }
    list.sort();
    const std::string good = path("good.lst"), bad = path("bad.lst");
    ASSERT_EQ(compare::write_list_file(list, good), 0);
    const std::vector<char> bytes = file_bytes(good);
    ASSERT_GT(bytes.size(), 40u);
    auto refused = [&](const std::vector<char> &content) {
        write_bytes(bad, content);
        FileList loaded = made_list(3);
        const compare::ListReadResult read = compare::read_list_file(bad, loaded);
        return read.status != ListRead::Loaded && loaded.size() == 0;
    };
    ASSERT_FALSE(refused(bytes));
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_TRUE(refused(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))))
            << "cut to " << length;
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int flip : {0x01, 0x80, 0xFF}) {
            std::vector<char> changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            EXPECT_TRUE(refused(changed)) << "byte " << at << " ^ " << flip;
        }
    std::vector<char> longer = bytes;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer));
}

// Counts that promise more than the file holds are refused before anything
// is allocated for them, even with a checksum that matches.
TEST_F(ListFileTest, CountsBeyondTheFileAreRefusedWithAMatchingChecksum) {
    const FileList list = made_list(10);
    ASSERT_EQ(compare::write_list_file(list, path("list.lst")), 0);
    const std::vector<char> bytes = file_bytes(path("list.lst"));
    auto with_checksum = [](std::vector<char> content) {
        content.resize(content.size() - 4);
        const uint32_t crc = compare::crc32_update(0, content.data(), content.size());
        for (int i = 0; i < 4; ++i) content.push_back(static_cast<char>(crc >> (8 * i)));
        return content;
    };
    struct Case {
        size_t offset;
        std::vector<unsigned char> value;
        const char *why;
    } cases[] = {
        {20, {0, 0, 0, 0, 0, 1, 0, 0}, "file count"},  // 2^40 files
        {12, {0xFF, 0xFF, 0xFF, 0x7F}, "volume count"},
        {16, {0xFF, 0xFF, 0xFF, 0x7F}, "directory count"},
        {8, {3, 0}, "version"},
        {8, {0, 0}, "version"},
        {10, {2, 0}, "flags"},
    };
    for (const Case &c : cases) {
        std::vector<char> changed = bytes;
        for (size_t i = 0; i < c.value.size(); ++i) changed[c.offset + i] = static_cast<char>(c.value[i]);
        write_bytes(path("bad.lst"), with_checksum(changed));
        FileList loaded;
        const compare::ListReadResult read = compare::read_list_file(path("bad.lst"), loaded);
        EXPECT_EQ(read.status, ListRead::Damaged) << c.why;
        EXPECT_FALSE(read.reason.empty()) << c.why;
    }
    // Version 1 has the same layout (its names as the scan gave them).
    std::vector<char> first_version = bytes;
    first_version[8] = 1;
    write_bytes(path("v1.lst"), with_checksum(first_version));
    FileList loaded;
    EXPECT_EQ(compare::read_list_file(path("v1.lst"), loaded).status, ListRead::Loaded);
    EXPECT_EQ(compare::crc32_update(0, "123456789", 9), 0xCBF43926u);  // the standard check value
}

}  // namespace
