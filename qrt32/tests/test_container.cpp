// Container files: the header and the index, byte for byte, and the index
// operations.
#include "base_fixture.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using qrt_test::read_file;
using qrt_test::write_file;

namespace {

// Checks container files, which hold a 29-byte header, an index stored as a table file, and then
// the members' data end to end. These helpers read little-endian numbers from file bytes, and the
// fixture builds an index table and reads its 115-byte entries directly in memory. Adding,
// replacing or deleting an entry must keep the offsets equal to the running sum of the sizes
// before it, because data is later appended in index order and found by those offsets. The tests
// work in the fixture's directory and its client.
uint32_t u32_at(const std::string &bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The low byte comes first. Both bytes go through uint8_t so that a char above 127 is not
// sign-extended into the other half.
uint16_t u16_at(const std::string &bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

class Container : public qrt_test::BaseTest {
protected:
    // Answers null when creation fails, since EXPECT only records the failure. The index is an
    // ordinary table of the client under this name, and can be saved and closed like one.
    TableInfo *new_index() {
        TableInfo *index = nullptr;
        EXPECT_EQ(New_MFP(kClient, "~QZINDEX", &index), 0);
        return index;
    }
    // Record numbers start at 1, while `offset` counts bytes from 0 within the entry. The number
    // is built byte by byte because fields such as the one at 95 are not aligned.
    uint32_t entry_u32(TableInfo *index, int recno, int offset) {
        const uint8_t *entry = static_cast<const uint8_t *>(TbGetRecordAddress(index, recno));
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | entry[offset + i];
        return value;
    }
    // Collects the Offset field, the last 4 bytes of an entry (111 to 114), in record order.
    std::vector<uint32_t> offsets(TableInfo *index) {
        std::vector<uint32_t> out;
        for (int i = 1; i <= TbGetNbRecs(index); ++i) out.push_back(entry_u32(index, i, 111));
        return out;
    }
    // Adds a file of `size` bytes under `name` (lower case on disk).
    int32_t add_file(TableInfo *index, const std::string &name, size_t size) {
        write_file(path(name), std::string(size, 'x'));
        // Add2Header writes the upper-case path back into its argument, so it is given a writable
        // copy. The file has to exist by now, because its size is measured during the call.
        std::vector<char> text = buffer(path(name));
        return Add2Header(text.data(), index);
    }
    TableInfo *index_of_three() {
        TableInfo *index = new_index();
        EXPECT_EQ(add_file(index, "a.txt", 10), 0);
        EXPECT_EQ(add_file(index, "b.txt", 20), 0);
        EXPECT_EQ(add_file(index, "c.txt", 30), 0);
        return index;
    }
};

TEST_F(Container, WrittenContainerMatchesTheLayoutByteForByte) {
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, path("FOLVANE.MBF").c_str()), 0);
    std::string bytes = read_file(path("FOLVANE.MBF"));
    // An ASSERT, because the reads below index the string without bounds checks. 903 is the
    // 29-byte header plus the 874-byte index, where the member data starts.
    ASSERT_GE(bytes.size(), 903u);
    EXPECT_EQ(u16_at(bytes, 0), 100);
    // The signature is a length byte and 3 letters, padded with zeros to 21 bytes. With the 2
    // bytes before it, the entry count lands at 23 and the index size at 25.
    EXPECT_EQ(bytes.substr(2, 21), std::string("\x03MFP", 4) + std::string(17, '\0'));
    EXPECT_EQ(u16_at(bytes, 23), 3);
    EXPECT_EQ(u32_at(bytes, 25), 874u);  // 151 + 42 x 9 + 115 x 3

    // The index image: a table file of 9 fields whose entries lie at their
    // fixed offsets.
    EXPECT_EQ(u16_at(bytes, 29), 106);
    EXPECT_EQ(bytes.substr(29 + 8, 9), std::string("~QZINDEX\0", 9));
    EXPECT_EQ(u16_at(bytes, 29 + 112), 9);
    EXPECT_EQ(u16_at(bytes, 29 + 114), 115);
    EXPECT_EQ(u16_at(bytes, 29 + 118), 3);
    const char *names[] = {"STTYPE", "FILENAME", "PATHNAME", "FILEDATES", "FILEATTRIB",
                           "FILETYPE", "FILESIZE", "ORGFILESIZE", "OFFSET"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bytes.substr(29 + 151 + 21 * i + 1, std::strlen(names[i])), names[i]) << i;
    // Image sizes follow from 151 fixed bytes, 42 per field and the records. The head table has 10
    // fields and two 120-byte records: 151 + 420 + 240 = 811. A gives 151 + 84 + 66 = 301 and B
    // gives 279.
    uint32_t head_image = 151 + 420 + 120 * 2, member_a = 151 + 84 + 22 * 3, member_b = 151 + 84 + 44;
    const uint32_t sizes[] = {head_image, member_a, member_b};
    const char *tables[] = {"FOLVANE", "A", "B"};
    uint32_t expected_offset = 0;
    for (int i = 0; i < 3; ++i) {
        // Entries follow the index's own 151 + 42 x 9 = 529 bytes of table header and field slots.
        size_t entry = 29 + 529 + 115 * i;
        EXPECT_EQ(bytes[entry], 0);                                     // StType
        EXPECT_EQ(bytes.substr(entry + 14, 2), std::string("\x01 ", 2));  // PathName " "
        EXPECT_EQ(u32_at(bytes, entry + 95), 0u);                       // FileDates
        EXPECT_EQ(u32_at(bytes, entry + 103), sizes[i]);                // FileSize
        EXPECT_EQ(u32_at(bytes, entry + 107), sizes[i]);                // OrgFileSize
        EXPECT_EQ(u32_at(bytes, entry + 111), expected_offset);         // Offset
        // Offsets count from the end of the index, not from the start of the file. The three
        // images have offsets 0, 811 and 1112, so they begin at bytes 903, 1714 and 2015.
        size_t image = 903 + expected_offset;
        EXPECT_EQ(u16_at(bytes, image), 106) << tables[i];
        EXPECT_EQ(bytes.substr(image + 8, std::strlen(tables[i]) + 1),
                  std::string(tables[i]) + '\0');
        expected_offset += sizes[i];
    }
    // Nothing may follow the last image: 903 + 1391 = 2294 bytes in all.
    EXPECT_EQ(bytes.size(), 903u + expected_offset);
    // The head table's file name is an upper-case, length-prefixed entry name.
    EXPECT_EQ(bytes.substr(29 + 529 + 1, 11), std::string("\x0A" "FOLVANE.TB", 11));
}

TEST_F(Container, HeaderSizeAndSignature) {
    EXPECT_EQ(MFPHeadSize(), 29);
    // Texts with zero bytes need their explicit length, or they would end at the first zero. The
    // second case has only 6 bytes and still passes, so the test for a container looks at the
    // signature and does not require a whole header.
    struct Case {
        std::string bytes;
        int32_t is_container;
    } cases[] = {
        {std::string("\x64\0\x03MFP", 6) + std::string(23, '\0'), 1},
        {std::string("\x07\0\x03MFP", 6), 1},  // the first bytes are not checked
        {std::string("\x64\0\x03MFQ", 6), 0},
        {"MFP", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        write_file(path("x.bin"), c.bytes);
        EXPECT_EQ(IsMFPFile(path("x.bin").c_str()), c.is_container) << c.bytes.size();
    }
    // A file that is missing and a null path answer 0, the same as a file of another kind; a
    // caller cannot tell them apart.
    EXPECT_EQ(IsMFPFile(path("missing.bin").c_str()), 0);
    EXPECT_EQ(IsMFPFile(nullptr), 0);
}

TEST_F(Container, EntriesFromPathsAreUpperCaseAndMeasured) {
    TableInfo *index = new_index();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->recordSize, 115);
    EXPECT_STREQ(index->fileName, "~QZINDEX.SHT");
    write_file(path("notes.txt"), std::string(42, 'n'));
    std::vector<char> text = buffer(path("notes.txt"));
    ASSERT_EQ(Add2Header(text.data(), index), 0);
    std::string upper = path("notes.txt");
    UpperCase(&upper[0]);
    EXPECT_STREQ(text.data(), upper.c_str());  // the caller's buffer, in upper case
    const uint8_t *entry = static_cast<const uint8_t *>(TbGetRecordAddress(index, 1));
    // Only the last part of the path is stored as the file name, with its length, 9, in front.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(entry + 1), 10), "\x09NOTES.TXT");
    EXPECT_EQ(entry_u32(index, 1, 103), 42u);  // opened under the path as given
    EXPECT_EQ(entry_u32(index, 1, 107), 42u);
    // The upper 16 bits of FileDates hold the date and the lower 16 the time.
    EXPECT_NE(entry_u32(index, 1, 95) >> 16, 0u);  // the DOS date is kept too

    // A missing file is recorded with zeros.
    std::vector<char> missing = buffer(path("gone.txt"));
    ASSERT_EQ(Add2Header(missing.data(), index), 0);
    EXPECT_EQ(entry_u32(index, 2, 103), 0u);
    // The missing file still takes an entry, placed after the 42 bytes of the first; its size of 0
    // would not move later entries.
    EXPECT_EQ(entry_u32(index, 2, 111), 42u);
}

TEST_F(Container, OffsetsAlwaysFollowTheSizes) {
    TableInfo *index = index_of_three();
    EXPECT_EQ(offsets(index), (std::vector<uint32_t>{0, 10, 30}));
    // Replacing the first entry moves the ones after it.
    EXPECT_EQ(add_file(index, "a.txt", 15), 0);
    // Adding a name that is already there replaces its entry instead of appending one. With sizes
    // 15, 20 and 30 the offsets become 0, 15 and 35.
    EXPECT_EQ(TbGetNbRecs(index), 3);
    EXPECT_EQ(offsets(index), (std::vector<uint32_t>{0, 15, 35}));
    // Replacing the second.
    EXPECT_EQ(add_file(index, "a.txt", 10), 0);
    EXPECT_EQ(add_file(index, "b.txt", 5), 0);
    EXPECT_EQ(offsets(index), (std::vector<uint32_t>{0, 10, 15}));
    // The sum of the sizes from the first entry to the last, both included: 10 + 5 + 30 = 45. A
    // range that runs backwards gives 0.
    EXPECT_EQ(GetTmpBuffSize(index, 1, 3), 45u);
    EXPECT_EQ(GetTmpBuffSize(index, 2, 1), 0u);
}

TEST_F(Container, DeletingRenumbersFromZero) {
    TableInfo *index = index_of_three();
    std::vector<char> first = buffer(path("a.txt"));
    ASSERT_EQ(DeleteInHeader(first.data(), index), 0);
    // Without the 10-byte entry, b.txt starts at 0 and c.txt follows its 20 bytes.
    EXPECT_EQ(offsets(index), (std::vector<uint32_t>{0, 20}));
    std::vector<char> second = buffer(path("b.txt"));
    ASSERT_EQ(DeleteInHeader(second.data(), index), 0);
    EXPECT_EQ(offsets(index), (std::vector<uint32_t>{0}));
    std::vector<char> gone = buffer(path("a.txt"));
    // Deleting a name that has already gone answers non-zero and leaves the remaining entry alone.
    EXPECT_NE(DeleteInHeader(gone.data(), index), 0);
    EXPECT_EQ(TbGetNbRecs(index), 1);
}

TEST_F(Container, FindsEntriesByName) {
    TableInfo *index = index_of_three();
    uint16_t recno = 0;
    std::vector<char> b = buffer(path("B.TXT"));
    EXPECT_EQ(FindInHeader(b.data(), index, &recno), 0);
    EXPECT_EQ(recno, 2);
    std::vector<char> none = buffer(path("none.txt"));
    EXPECT_NE(FindInHeader(none.data(), index, &recno), 0);
}

TEST_F(Container, ImportRecordsAnotherName) {
    TableInfo *index = new_index();
    write_file(path("source.bin"), std::string(7, 's'));
    std::vector<char> source = buffer(path("source.bin"));
    ASSERT_EQ(Import2Header(source.data(), "\\Keep\\Case.Txt", index), 0);
    const uint8_t *entry = static_cast<const uint8_t *>(TbGetRecordAddress(index, 1));
    // Unlike Add2Header, an import keeps the case of the given name and splits it into name and
    // folder. The literal is in two parts because the C of Case would otherwise be read as another
    // hex digit of the escape.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(entry + 1), 9), "\x08" "Case.Txt");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(entry + 14), 7), "\x06\\Keep\\");
    EXPECT_EQ(entry_u32(index, 1, 103), 7u);
}

TEST_F(Container, ModifiedSeesTimeDateAndSize) {
    TableInfo *index = new_index();
    std::string file = path("m.txt");
    // Rounded down to a whole day and then set to 12:00 UTC. Adding 86400 seconds therefore
    // changes the date and leaves the time of day alone.
    std::time_t noon = 1700000000 - (1700000000 % 86400) + 12 * 3600;
    write_file(file, std::string(10, 'x'));
    ASSERT_TRUE(platform::set_file_times(file.c_str(), noon, noon));
    std::vector<char> added = buffer(file);
    ASSERT_EQ(Add2Header(added.data(), index), 0);
    // Passes a fresh writable copy of the path at each call, so that changes made to the text by
    // one call cannot affect the next.
    auto modified = [&] {
        std::vector<char> text = buffer(file);
        return Modified(text.data(), index, 1);
    };
    EXPECT_EQ(modified(), 0);
    // Rewritten on another day at the same time of day, with the same size.
    ASSERT_TRUE(platform::set_file_times(file.c_str(), noon + 86400, noon + 86400));
    EXPECT_EQ(modified(), 1);
    // An entry of an older writer holds the time of day only.
    uint8_t *entry = static_cast<uint8_t *>(TbGetRecordAddress(index, 1));
    // Bytes 97 and 98 are the upper half of FileDates, the date. With the date zero only the time
    // of day is compared, so the file moved by one day counts as unchanged again.
    entry[97] = entry[98] = 0;
    EXPECT_EQ(modified(), 0);
    write_file(file, std::string(11, 'x'));
    // Writing the file changed its time; putting it back leaves the size, 11 against 10, as the
    // only difference.
    ASSERT_TRUE(platform::set_file_times(file.c_str(), noon + 86400, noon + 86400));
    EXPECT_EQ(modified(), 1);
    std::filesystem::remove_all(file);
    // A file that has gone counts as modified, as does a record number past the end.
    EXPECT_EQ(modified(), 1);
    EXPECT_EQ(Modified(added.data(), index, 9), 1);  // no such entry
}

TEST_F(Container, TableEntries) {
    TableInfo *index = new_index();
    EXPECT_EQ(AddTable2Header(kClient, "NOPE", index), TB_ERR_NOT_FOUND);
    member("Plain", 2);
    EXPECT_EQ(AddTable2Header(kClient, "Plain", nullptr), TB_ERR_NOT_FOUND);
    ASSERT_EQ(AddTable2Header(kClient, "Plain", index), 0);
    ASSERT_EQ(RenameTableFile(kClient, "Plain", "dir\\plain.db"), 0);
    ASSERT_EQ(AddTable2Header(kClient, "Plain", index), 0);
    // Tables are appended even when the same one is already listed, whereas files replace their
    // entry.
    EXPECT_EQ(TbGetNbRecs(index), 2);  // the same table twice: two entries
    const uint8_t *first = static_cast<const uint8_t *>(TbGetRecordAddress(index, 1));
    const uint8_t *second = static_cast<const uint8_t *>(TbGetRecordAddress(index, 2));
    // Without a file name the entry takes the table name in upper case, with no length byte in
    // front. With one it takes the last part of the path, length-prefixed, and leaves out the
    // folder.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(first + 1), 6), std::string("PLAIN\0", 6));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(second + 1), 9), "\x08PLAIN.DB");
    uint32_t image = 151 + 84 + 2 * 22;
    EXPECT_EQ(entry_u32(index, 1, 103), image);
    EXPECT_EQ(entry_u32(index, 2, 111), image);
}

TEST_F(Container, BuiltFromFilesAndReadBack) {
    TableInfo *index = new_index();
    write_file(path("one.txt"), "first file");
    write_file(path("two.txt"), "and the second one");
    ASSERT_EQ(add_file(index, "one.txt", 10), 0);
    write_file(path("two.txt"), "and the second one");
    std::vector<char> two = buffer(path("two.txt"));
    ASSERT_EQ(Add2Header(two.data(), index), 0);
    ASSERT_EQ(save("~QZINDEX", "INDEX.SHT"), 0);
    std::string container = path("PACK.MFP");
    write_file(container, "an older container");
    // The index must be saved to its own file first, since WriteHeader copies it from there. It
    // replaces the older container instead of adding to it.
    ASSERT_EQ(WriteHeader(container.c_str(), path("INDEX.SHT").c_str(), index), 0);
    write_file(path("one.txt"), std::string(10, 'x'));
    // Files are appended in the order of their entries and with the sizes recorded there, because
    // the offsets were worked out from both.
    ASSERT_EQ(AppendFile(path("one.txt").c_str(), container.c_str()), 0);
    ASSERT_EQ(AppendFile(path("two.txt").c_str(), container.c_str()), 0);
    EXPECT_EQ(IsMFPFile(container.c_str()), 1);

    // The index in memory is closed first, so the table found under that name afterwards must come
    // from the container.
    CloseTable(kClient, "~QZINDEX");
    char name[32] = "";
    ASSERT_EQ(MFPOpenHeader(kClient, container.c_str(), name), 0);
    EXPECT_STREQ(name, "~QZINDEX");
    TableInfo *read = GetTableInfo(kClient, name);
    ASSERT_NE(read, nullptr);
    std::string bytes = read_file(container);
    // The data starts at 29 + 151 + 378 + 230 = 788. The second file lies 10 bytes further on, at
    // 798, and has 18 bytes.
    uint32_t data = 29 + 151 + 378 + 115 * 2;
    EXPECT_EQ(bytes.substr(data + entry_u32(read, 2, 111), entry_u32(read, 2, 103)), "and the second one");
    CloseTable(kClient, name);

    TableInfo *extracted = nullptr;
    ASSERT_EQ(ExtractHeader(container.c_str(), &extracted, kClient), 0);
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(TbGetNbRecs(extracted), 2);
    EXPECT_TRUE(platform::file_exists(path("~QZINDEX.SHT").c_str()));  // beside the container
}

TEST_F(Container, FailedHeaderWriteKeepsTheOldContainer) {
    TableInfo *index = new_index();
    ASSERT_EQ(add_file(index, "one.txt", 10), 0);
    ASSERT_EQ(save("~QZINDEX", "INDEX.SHT"), 0);
    std::string container = path("PACK.MFP");
    write_file(container, "the old container");
    // The header and the index file: one write each.
    for (int k = 1; k <= 2; ++k) {
        // Makes the k-th write fail. Each failure must leave the old container's bytes unchanged
        // and no temporary file beside it, so the new content may take its place only once it is
        // complete.
        platform::fail_write_after(k);
        EXPECT_NE(WriteHeader(container.c_str(), path("INDEX.SHT").c_str(), index), 0) << k;
        platform::fail_write_after(0);
        EXPECT_EQ(read_file(container), "the old container");
        EXPECT_EQ(stray_files({"one.txt", "INDEX.SHT", "PACK.MFP"}), std::vector<std::string>{}) << k;
    }
    // A folder that does not exist gives a negative answer.
    EXPECT_EQ(WriteHeader(path("no/such/dir/P.MFP").c_str(), path("INDEX.SHT").c_str(), index) < 0, true);
}

}  // namespace
