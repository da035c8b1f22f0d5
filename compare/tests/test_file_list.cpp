// File lists: sorted as the engine sorts a file table, whatever the names.
#include "compare/file_list.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;

std::vector<std::string> keys_of(const FileSpan &span) {
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < span.count; ++i)
        keys.push_back(std::string(span.records[i]->szFileName) + "|" + span.records[i]->szPath + "|" +
                       std::to_string(span.records[i]->crc));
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
    EXPECT_EQ(keys_of(list.span()), keys_of(table_span(table, records)));
    EXPECT_TRUE(list.span().sorted);
    EXPECT_TRUE(table_span(table, records).sorted);
    CloseTable(kListCursor, "MASTER");
}

// Equal keys (names differing only in case, upper-cased) keep the order the
// walk met them in; the engine's heap sort gives no such promise.
TEST(FileList, EqualKeysKeepTheirOrder) {
    FileList list;
    for (int32_t crc : {3, 1, 2}) list.add(file_record({"SAME", "\\D\\", 1000, 10, crc}));
    list.add(file_record({"OTHER", "\\D\\"}));
    list.sort();
    EXPECT_EQ(keys_of(list.span()), (std::vector<std::string>{"OTHER|\\D\\|0", "SAME|\\D\\|3", "SAME|\\D\\|1",
                                                               "SAME|\\D\\|2"}));
}

}  // namespace
}  // namespace compare
