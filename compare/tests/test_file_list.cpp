// File lists: sorted as the engine sorts a file table, whatever the names.
#include "compare/file_list.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;

std::string key_of(const FileRecord &r) {
    return std::string(r.szFileName) + "|" + r.szPath + "|" + std::to_string(r.crc);
}

std::vector<std::string> keys_of(const FileSpan &span) {
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < span.count; ++i) keys.push_back(key_of(*span.records[i]));
    return keys;
}

std::vector<std::string> keys_of(const FileList &list) {
    std::vector<std::string> keys;
    for (uint32_t p = 1; p <= list.size(); ++p) keys.push_back(key_of(list.record(p)));
    return keys;
}

// Names alike in their first 16 bytes, names that are prefixes of others,
// bytes above 127, an empty name.
TEST(FileList, SortsAsTheEngineSortsATable) {
    const std::vector<File> files = {
        {"ABCDEFGHIJKLMNOPQ1", "\\B\\"}, {"ABCDEFGHIJKLMNOPQ0", "\\B\\"}, {"ABCDEFGHIJKLMNOP", "\\B\\"},
        {"ABCDEFGHIJKLMNOPQ0", "\\A\\"}, {"A.TXT", "\\Z\\"},              {"A", "\\Z\\"},
        {"\xC4.TXT", "\\"},              {"Z.TXT", "\\"},                 {"A.TXT", "\\"},
        {"", "\\"},
    };
    FileList list;
    for (const File &f : files) list.add(file_record(f));
    list.sort();
    TableInfo *table = file_table("MASTER", files);
    const std::vector<FileRecord *> records = table_records(table);
    EXPECT_EQ(keys_of(list), keys_of(table_span(table, records)));
    EXPECT_TRUE(list.sorted());
    EXPECT_TRUE(table_span(table, records).sorted);
    CloseTable(kListCursor, "MASTER");
}

// A file's name and directory as found go with it through a sort; files
// added as their records are (before or after) show their records' forms.
TEST(FileList, NamesAsFoundFollowTheirFiles) {
    FileList list;
    list.add(file_record({"PLAIN", "\\"}));
    list.add(file_record({"ZED.H", "\\SUB\\"}), "Zed.h", "\\Sub\\");
    list.add(file_record({"A.H", "\\SUB\\"}), "a.H", "\\sub\\");
    list.add(file_record({"B", "\\"}));
    list.sort();
    std::vector<std::string> shown;
    for (uint32_t p = 1; p <= list.size(); ++p)
        shown.push_back(std::string(list.found_directory(p)) + std::string(list.found_name(p)) + "=" +
                        std::string(list.name(p)));
    EXPECT_EQ(shown, (std::vector<std::string>{"\\sub\\a.H=A.H", "\\B=B", "\\PLAIN=PLAIN", "\\Sub\\Zed.h=ZED.H"}));
    EXPECT_TRUE(list.keeps_found_case());
}

// Equal keys (names differing only in case, upper-cased) keep the order the
// walk met them in; the engine's heap sort gives no such promise.
TEST(FileList, EqualKeysKeepTheirOrder) {
    FileList list;
    for (int32_t crc : {3, 1, 2}) list.add(file_record({"SAME", "\\D\\", 1000, 10, crc}));
    list.add(file_record({"OTHER", "\\D\\"}));
    list.sort();
    EXPECT_EQ(keys_of(list), (std::vector<std::string>{"OTHER|\\D\\|0", "SAME|\\D\\|3", "SAME|\\D\\|1",
                                                               "SAME|\\D\\|2"}));
}

// What a scan puts into a record comes out again byte for byte: names and
// directories at the full width of their fields, directories met again after
// others, two volumes, a size past 4 GiB, every status field.
TEST(FileList, GivesBackEveryFieldOfAScannedRecord) {
    std::vector<FileRecord> records;
    const std::string long_name(127, 'N'), long_directory = "\\" + std::string(253, 'D') + "\\";
    const char *directories[] = {"\\A\\", "\\B\\", "\\A\\", long_directory.c_str()};
    for (int n = 0; n < 4; ++n) {
        FileRecord r = file_record({n == 3 ? long_name.c_str() : "F.TXT", directories[n], static_cast<uint32_t>(1000 + n),
                                    (uint64_t{5} << 32) + static_cast<uint64_t>(n), -7 - n});
        std::snprintf(r.szFileType, sizeof r.szFileType, "%s", n == 1 ? "NTFS" : "ext2/ext3/ext4/x");
        r.st_dev = static_cast<uint16_t>(1 + n);
        r.st_ino = 0xFFFF;
        r.st_mode = 0x81A4;
        r.st_nlink = 2;
        r.st_rdev = 3;
        r.atime = UINT32_MAX;
        r.ctime = 0x7FFFFFFF;
        records.push_back(r);
    }
    FileList list;
    for (const FileRecord &r : records) list.add(r);
    list.keep_added_order(false);
    ASSERT_EQ(list.size(), 4u);
    for (uint32_t p = 1; p <= 4; ++p) {
        const FileRecord back = list.record(p), added = list.added_record(p);
        EXPECT_EQ(std::memcmp(&back, &records[p - 1], sizeof back), 0) << p;
        EXPECT_EQ(std::memcmp(&added, &records[p - 1], sizeof added), 0) << p;
    }
    list.sort();
    EXPECT_EQ(list.name(1), "F.TXT");
    EXPECT_EQ(list.directory(1), "\\A\\");
    EXPECT_EQ(list.mtime(2), 1002);
    EXPECT_EQ(list.file_size(4), uint64_t{5} << 32 | 3);
}

}  // namespace
}  // namespace compare
