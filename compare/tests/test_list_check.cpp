// A list file whose records no scan writes is refused before any compare,
// naming the first bad record; a list with odd but possible names loads.
#include "compare/file_tables.h"
#include "compare/list_check.h"
#include "compare/list_file.h"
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
#include <vector>

using compare::FileRecord;

namespace {

constexpr int32_t kCursor = compare::kListCursor;
// This comes to 907, so record 2 starts at byte 907 + sizeof(FileRecord). load_damaged patches raw
// bytes at these offsets, so the sum must change whenever the saved layout does.
constexpr size_t kRecords = 151 + 42 * 18;  // where a list file's records start

class ListCheck : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
        compare::TableSizes sizes;
        compare::define_file_table(kCursor, "MASTER", sizes);
        for (int i = 1; i <= 3; ++i) {
            FileRecord r{};
            // In their own case, as a list of a case-sensitive tree keeps them.
            std::snprintf(r.szFileName, sizeof r.szFileName, "f%d.txt", i);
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
    void TearDown() override { AllClientDone(); }
    std::string path(const std::string &name) const { return (tree.root() / name).string(); }
    // The good file with record `recno` changed by `damage`, loaded as the slave list.
    compare::LoadedList load_damaged(uint16_t recno, const std::function<void(FileRecord &)> &damage) {
        std::string bytes = good;
        FileRecord r;
        const size_t at = kRecords + sizeof r * (recno - 1u);
        std::memcpy(&r, &bytes[at], sizeof r);
        damage(r);
        std::memcpy(&bytes[at], &r, sizeof r);
        std::ofstream(path("damaged.db"), std::ios::binary) << bytes;
        return compare::load_list(kCursor, path("damaged.db"), "SLAVE");
    }

    test_tree::TempTree tree;
    std::string good;
};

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
        {"the file name is \".\" or \"..\"", [](FileRecord &r) { std::strcpy(r.szFileName, ".."); }},
        {"the file name is \".\" or \"..\"", [](FileRecord &r) { std::strcpy(r.szFileName, "."); }},
        {"the directory has a \".\" or \"..\" component", [](FileRecord &r) { std::strcpy(r.szPath, "\\..\\..\\ETC\\"); }},
        {"the directory has a \".\" or \"..\" component", [](FileRecord &r) { std::strcpy(r.szPath, "\\DIR\\.\\"); }},
        {"the directory holds a slash", [](FileRecord &r) { std::strcpy(r.szPath, "\\A/../B\\"); }},
        {"the file is in the list twice (first as record 1)", [](FileRecord &r) { std::strcpy(r.szFileName, "f1.txt"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const compare::LoadedList slave = load_damaged(2, c.damage);
        EXPECT_FALSE(slave.loaded);
        EXPECT_EQ(slave.fault, std::string("record 2: ") + c.what);
        EXPECT_EQ(GetTableInfo(kCursor, "SLAVE"), nullptr);
    }
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kCursor, "MASTER")), 3);  // the other side as it was
}

// Bytes a scan does write: any byte of the code page above 127, a space, a
// colon, a directory of the root alone, the largest sizes.
TEST_F(ListCheck, OddButPossibleRecordsLoad) {
    const std::function<void(FileRecord &)> cases[] = {
        [](FileRecord &r) { std::strcpy(r.szFileName, "\xff\xfe name: x"); },
        [](FileRecord &r) { std::strcpy(r.szPath, "\\"); },
        [](FileRecord &r) { compare::set_file_size(r, 0x7FFFFFFFFFFFFFFFull); },
        [](FileRecord &r) { r.mtime = -1; },
        [](FileRecord &r) { std::strcpy(r.szFileName, "...x"); },
        [](FileRecord &r) { std::strcpy(r.szPath, "\\..A\\B.\\"); },
        // The same name in another directory, or apart from another by case.
        [](FileRecord &r) { std::strcpy(r.szFileName, "f1.txt"); std::strcpy(r.szPath, "\\DIR\\"); },
        [](FileRecord &r) { std::strcpy(r.szFileName, "F1.txt"); },
    };
    for (const auto &damage : cases) {
        const compare::LoadedList slave = load_damaged(3, damage);
        EXPECT_TRUE(slave.loaded) << slave.fault;
        EXPECT_EQ(slave.fault, "");
    }
}

// A list file of the comparer's own format, written byte by byte so that a
// name may hold any byte (NUL too): one volume, the directories given, and
// per file its directory, size and name; the checksum matches.
struct RawFile {
    uint32_t directory;
    uint64_t size;
    std::string name;
};

std::string raw_list(const std::vector<std::string> &directories, const std::vector<RawFile> &files) {
    std::string b(compare::kListSignature, sizeof compare::kListSignature);
    auto put = [&b](uint64_t v, int width) {
        for (int i = 0; i < width; ++i) b += static_cast<char>(v >> (8 * i));
    };
    put(compare::kListVersion, 2), put(0, 2), put(1, 4), put(directories.size(), 4), put(files.size(), 8);
    put(1, 2), put(1, 2), put(4, 1), b += "NTFS";
    for (const std::string &d : directories) put(0, 4), put(d.size(), 2), b += d;
    for (const RawFile &f : files) {
        put(f.directory, 4), put(f.size, 8), put(1000, 4), put(1000, 4), put(1000, 4), put(0, 4);
        put(0x81A4, 2), put(0, 2), put(1, 2), put(0, 1), put(f.name.size(), 1), b += f.name;
    }
    put(compare::crc32_update(0, b.data(), b.size()), 4);
    return b;
}

class ListFileCheck : public ::testing::Test {
protected:
    compare::ListReadResult read(const std::string &bytes) {
        const std::string file = (tree.root() / "raw.lst").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        compare::FileList list;
        return compare::read_list_file(file, list);
    }
    test_tree::TempTree tree;
};

// The records the table files' check refuses are refused in a list file
// too (a name's length is given there, so it may hold a NUL, which a table
// field cannot), with the directory or file named by its place.
TEST_F(ListFileCheck, ARecordNoScanWritesIsNamedAndTheListRefused) {
    using namespace std::string_literals;
    const struct {
        std::vector<std::string> directories;
        std::vector<RawFile> files;
        const char *reason;
    } cases[] = {
        {{"\\"}, {{0, 1, "OK.TXT"}, {0, 1, "A.TXT\0EVIL"s}}, "file 2: the file name holds a control character"},
        {{"\\"}, {{0, 1, "OK.TXT"}, {0, 1, "A\x1b]0;X\x07"}}, "file 2: the file name holds a control character"},
        {{"\\"}, {{0, 1, ""}}, "file 1: the file name is empty"},
        {{"\\"}, {{0, 1, ".."}}, "file 1: the file name is \".\" or \"..\""},
        {{"\\"}, {{0, 1, "."}}, "file 1: the file name is \".\" or \"..\""},
        {{"\\"}, {{0, 1, "A/../B"}}, "file 1: the file name holds a path separator"},
        {{"\\"}, {{0, 0x8000000000000000ull, "BIG"}}, "file 1: the size is beyond any file's"},
        {{"\\"}, {{0, 1, "a.txt"}, {0, 2, "b.txt"}, {0, 3, "a.txt"}}, "file 3: the file is in the list twice (first as file 1)"},
        {{"\\", "\\B\\"}, {{0, 1, "a.txt"}, {1, 1, "a.txt"}, {1, 2, "a.txt"}}, "file 3: the file is in the list twice (first as file 2)"},
        {{"\\", "\\..\\..\\ETC\\"}, {{1, 1, "PASSWD"}}, "directory 2: the directory has a \".\" or \"..\" component"},
        {{"\\A\\.\\"}, {{0, 1, "X"}}, "directory 1: the directory has a \".\" or \"..\" component"},
        {{"\\A/..\\"}, {{0, 1, "X"}}, "directory 1: the directory holds a slash"},
        {{""}, {{0, 1, "X"}}, "directory 1: the directory does not begin and end with a backslash"},
        {{"ETC\\"}, {{0, 1, "X"}}, "directory 1: the directory does not begin and end with a backslash"},
        {{"\\ETC"}, {{0, 1, "X"}}, "directory 1: the directory does not begin and end with a backslash"},
        {{"\\E\0T\\"s}, {{0, 1, "X"}}, "directory 1: the directory holds a control character"},
    };
    for (const auto &c : cases) {
        const compare::ListReadResult result = read(raw_list(c.directories, c.files));
        EXPECT_EQ(result.status, compare::ListRead::Damaged) << c.reason;
        EXPECT_EQ(result.reason, c.reason);
    }
}

// What a scan may write loads: the same name in two directories or on two
// volumes' roots, names apart only by case, and two names an upper-casing
// scan made one (a case-sensitive tree listed as the dialogs list it).
TEST_F(ListFileCheck, OddButPossibleListsLoad) {
    const struct {
        std::vector<std::string> directories;
        std::vector<RawFile> files;
    } cases[] = {
        {{"\\", "\\SUB\\"}, {{0, 1, "a.txt"}, {1, 1, "a.txt"}}},
        {{"\\"}, {{0, 1, "a.txt"}, {0, 1, "A.txt"}}},
        {{"\\"}, {{0, 1, "A.TXT"}, {0, 1, "A.TXT"}}},
        {{"\\..A\\B.\\"}, {{0, 0x7FFFFFFFFFFFFFFFull, "...x \xff"}}},
    };
    for (const auto &c : cases) {
        const compare::ListReadResult result = read(raw_list(c.directories, c.files));
        EXPECT_EQ(result.status, compare::ListRead::Loaded) << result.reason;
    }
}

// Natively a backslash is a byte of a file's name, which the list file
// keeps apart from its directory; on Windows it can only be a separator.
TEST_F(ListFileCheck, ABackslashInANameLoadsWhereTheSystemAllowsIt) {
    const compare::ListReadResult result = read(raw_list({"\\"}, {{0, 1, "..\\X"}}));
    if (compare::backslash_is_a_byte_here()) {
        EXPECT_EQ(result.status, compare::ListRead::Loaded) << result.reason;
    } else {
        EXPECT_EQ(result.status, compare::ListRead::Damaged);
        EXPECT_EQ(result.reason, "file 1: the file name holds a path separator");
    }
    EXPECT_STREQ(compare::name_fault("A\\B", false), "the file name holds a path separator");
    EXPECT_STREQ(compare::name_fault("A/B", true), "the file name holds a path separator");
    EXPECT_STREQ(compare::name_fault("A\\B", true), "");
}

// The checksum is the first thing read: a list damaged anywhere is refused
// for it before any record is read or kept, whatever its records would say.
TEST_F(ListFileCheck, TheChecksumIsCheckedBeforeAnyRecord) {
    std::string bytes = raw_list({"\\..\\"}, {{0, 1, "X"}});
    bytes.back() = static_cast<char>(bytes.back() ^ 1);
    const compare::ListReadResult result = read(bytes);
    EXPECT_EQ(result.status, compare::ListRead::Damaged);
    EXPECT_EQ(result.reason, "its checksum does not match its contents");
}

}  // namespace
