// File and memory utilities.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using qrt_test::read_file;
using qrt_test::write_file;

namespace {

// Checks the file and memory helpers: splitting paths, copying byte ranges and whole files,
// working through an open handle, and copying memory that may not be accessible. The file tests
// work in a temporary tree and mostly judge a helper by the bytes it leaves on disk. Where the
// chunking matters, a write observer records the size of each write.
class FileUtil : public ::testing::Test {
protected:
    std::string path(const char *name) const { return dir + "/" + name; }
    test_tree::TempTree tree;
    // Members are initialised in the order they are declared, so tree must stay above dir, which
    // takes its text from it.
    std::string dir = tree.root_text();
};

TEST_F(FileUtil, ExistsLeavesTheFileAlone) {
    write_file(path("a.txt"), "hello");
    EXPECT_EQ(Exists(path("a.txt").c_str()), 1);
    EXPECT_EQ(_Exists(path("a.txt").c_str()), 1);
    EXPECT_EQ(read_file(path("a.txt")), "hello");
    EXPECT_EQ(Exists(path("missing").c_str()), 0);
    EXPECT_EQ(Exists(dir.c_str()), 0);  // a directory is no file
}

struct SplitCase {
    const char *path, *dir, *name, *ext;
};

TEST(FileSplit, SplitsDirectoryNameAndExtension) {
    // The drive is dropped, the directory keeps its last separator and the extension keeps its
    // dot. Only the last dot after the last separator counts: "\A.B\C" has no extension, and
    // list.tar.db splits into list.tar and .db.
    const SplitCase cases[] = {
        {"C:\\WORK\\FOLVANE.MBF", "\\WORK\\", "FOLVANE", ".MBF"},
        {"FOLVANE.MBF", "", "FOLVANE", ".MBF"},
        {"C:README", "", "README", ""},
        {"\\A.B\\C", "\\A.B\\", "C", ""},
        {"/tmp/x/list.tar.db", "/tmp/x/", "list.tar", ".db"},
        {"", "", "", ""},
    };
    for (const SplitCase &c : cases) {
        char dir[256], name[256], ext[256];
        EXPECT_EQ(QRTFileSplit(c.path, dir, name, ext), 0);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(FileSplit, LongPartsAreCutToTheirBuffers) {
    // The directory is 402 characters with its separators and the name 300. Each part is cut on
    // its own to 255 plus the terminator, so the short extension still comes out whole.
    std::string long_path = "\\" + std::string(400, 'd') + "\\" + std::string(300, 'n') + ".e";
    char dir[256], name[256], ext[256];
    QRTFileSplit(long_path.c_str(), dir, name, ext);
    EXPECT_EQ(std::strlen(dir), 255u);
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_STREQ(ext, ".e");
}

std::vector<uint32_t> *write_sizes = nullptr;
void record_write(uint32_t count) { write_sizes->push_back(count); }

TEST_F(FileUtil, ExtractFileCopiesInChunks) {
    std::string content(50000, '\0');
    // Steps of 7 run through all 256 byte values before repeating, so a copy from a slightly wrong
    // offset would not match.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    write_file(path("box"), content);
    std::vector<uint32_t> sizes;
    // Set before the observer is installed, because record_write follows this pointer; the
    // observer is removed again while sizes still exists.
    write_sizes = &sizes;
    platform::observe_writes(record_write);
    EXPECT_EQ(ExtractFile(path("box").c_str(), path("out").c_str(), 100, 40000), 0);
    platform::observe_writes(nullptr);
    // Two full chunks make 32768 bytes, and 40000 - 32768 leaves 7232 for the last.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{16384, 16384, 7232}));
    EXPECT_EQ(read_file(path("out")), content.substr(100, 40000));
}

TEST_F(FileUtil, ExtractFileStopsAtTheContainerEnd) {
    write_file(path("box"), "0123456789");
    ExtractOrgFile(path("box").c_str(), path("out").c_str(), 6, 100);
    // Only 4 of the 10 bytes lie at or after offset 6, so the request for 100 ends there.
    EXPECT_EQ(read_file(path("out")), "6789");
    ExtractFile(path("box").c_str(), path("empty").c_str(), 0, 0);
    // A length of 0 still creates the target file, with nothing in it.
    EXPECT_EQ(Exists(path("empty").c_str()), 1);
    EXPECT_EQ(read_file(path("empty")), "");
}

TEST_F(FileUtil, AppendFileCreatesOrExtends) {
    write_file(path("src"), "abc");
    AppendFile(path("src").c_str(), path("dst").c_str());
    EXPECT_EQ(read_file(path("dst")), "abc");
    AppendFile(path("src").c_str(), path("dst").c_str());
    EXPECT_EQ(read_file(path("dst")), "abcabc");
}

TEST_F(FileUtil, CopyFileMakesABackup) {
    write_file(path("list.db"), "list");
    EXPECT_EQ(QRTCopyFile(path("list.db").c_str()), 0);
    EXPECT_EQ(read_file(path("list.db.BAK")), "list");
}

TEST_F(FileUtil, DeleteFile) {
    write_file(path("gone"), "x");
    EXPECT_EQ(QRTDeleteFile(path("gone").c_str()), 0);
    EXPECT_EQ(Exists(path("gone").c_str()), 0);
    // Deleting a file that is already gone also answers 0, so the result does not tell whether
    // there was one.
    EXPECT_EQ(QRTDeleteFile(path("gone").c_str()), 0);
}

TEST_F(FileUtil, BlockTransferSizeAndTime) {
    write_file(path("f"), std::string(1000, 'q'));
    // 2026-01-02 13:45:30 UTC.
    ASSERT_TRUE(platform::set_file_times(path("f").c_str(), 1767361530, 1767361530));
    int32_t file = platform::file_open(path("f").c_str(), platform::OpenMode::ReadWrite);
    ASSERT_GE(file, 0);
    uint32_t time = 0;
    EXPECT_EQ(QRTGetFTime(file, &time), 0);
    // The time is packed in the DOS form with two-second steps: 13 * 2048 + 45 * 32 + 30 / 2 =
    // 28079, which is 0x6DAF.
    EXPECT_EQ(time, 0x6DAFu);
    uint32_t attributes = 0;
    EXPECT_EQ(QRTGetFAttr(file, &attributes), 0);
    EXPECT_EQ(attributes & 0x10u, 0u);  // not a directory
    // Moves away from the start so that the reads can show where _fsize leaves the position: from
    // offset 10 the second read would give 390 bytes, not 400.
    platform::file_seek(file, 10, platform::Seek::Begin);
    EXPECT_EQ(_fsize(file), 1000);
    char buffer[600];
    int32_t got = -7;
    EXPECT_EQ(QRTBlockRead(file, buffer, 600, &got), 600);  // _fsize left it at the start
    EXPECT_EQ(got, 600);
    EXPECT_EQ(QRTBlockRead(file, buffer, 600, &got), 400);
    EXPECT_EQ(QRTBlockRead(file, buffer, 600, &got), 0);
    // The reads have reached the end, so the four bytes extend the file to 1004 instead of
    // overwriting its start.
    EXPECT_EQ(QRTBlockWrite(file, "tail", 4), 4);
    platform::file_close(file);
    EXPECT_EQ(read_file(path("f")).size(), 1004u);
}

TEST(FileOpen, FailureAnswersTheNegatedSystemError) {
    // A missing directory gives -3 and a missing file in an existing directory gives -2, the
    // negated Windows error numbers.
    EXPECT_EQ(platform::file_open("/no/such/dir/file", platform::OpenMode::Read), -3);
    test_tree::TempTree tree;
    EXPECT_EQ(platform::file_open((tree.root_text() + "/missing").c_str(), platform::OpenMode::Read), -2);
}

TEST(FileOpen, PathsBeyondTheClassicLimitOpen) {
    test_tree::TempTree tree;
    std::string deep = tree.root_text() + "/" + std::string(100, 'a') + "/" + std::string(100, 'b');
    std::filesystem::create_directories(deep);
    std::string file = deep + "/file.txt";
    write_file(file, "deep");
    ASSERT_GT(file.size(), 200u);
    EXPECT_EQ(Exists(file.c_str()), 1);
    int32_t handle = platform::file_open(file.c_str(), platform::OpenMode::Read);
    EXPECT_GE(handle, 0);
    platform::file_close(handle);
}

TEST(CurrentDirectory, AnswersItsLength) {
    char buffer[1024];
    int32_t length = QRTGetCurDir(buffer, 0, sizeof buffer);
    EXPECT_GT(length, 0);
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(buffer));
    char tiny[2];
    // A buffer too small for the path gives 0, not the length that would be needed.
    EXPECT_EQ(QRTGetCurDir(tiny, 0, sizeof tiny), 0);
}

TEST(GuardedCopy, UnreadableMemoryLeavesTheBufferAlone) {
    char out[8] = "keepme";
    EXPECT_EQ(QRTMemoryRead(nullptr, 0, out, 4), 0);
    EXPECT_STREQ(out, "keepme");
    // Address 16 is not null but lies in the lowest page, which is normally unmapped. The call
    // still answers 0, so only the unchanged buffer shows that nothing was copied.
    EXPECT_EQ(QRTMemoryRead(reinterpret_cast<void *>(16), 0, out, 4), 0);
    EXPECT_STREQ(out, "keepme");
    EXPECT_EQ(QRTMemoryWrite(reinterpret_cast<void *>(16), 0, "xx", 2), 0);
    const char source[] = "abcdef";
    EXPECT_EQ(QRTMemoryRead(source, 2, out, 3), 0);
    // Just the three bytes are copied, without a terminator, so the string is built from an
    // explicit length.
    EXPECT_EQ(std::string(out, 3), "cde");
    char target[8] = "-------";
    EXPECT_EQ(QRTMemoryWrite(target, 1, "XYZ", 3), 0);
    EXPECT_STREQ(target, "-XYZ---");
}

// The copy touches its target by writing before it copies: a target that
// cannot be written stays as it was, and a fresh block is written whole.
TEST(GuardedCopy, ReadOnlyTargetStaysAndFreshMemoryIsWritten) {
    static const char kFixed[] = "fixed text";
    EXPECT_EQ(QRTMemoryWrite(const_cast<char *>(kFixed), 0, "XXXXX", 5), 0);
    EXPECT_STREQ(kFixed, "fixed text");
    const size_t kSize = 3 * 4096 + 100;
    std::vector<char> source(kSize, 'q');
    char *fresh = static_cast<char *>(std::calloc(1, 1 << 20));  // pages never touched yet
    ASSERT_NE(fresh, nullptr);
    // The 12388 bytes start at 4000 and end at 16388, so they cross several 4096-byte pages that
    // must all become writable. The zeros checked on either side show that the copy kept to its
    // range.
    EXPECT_EQ(QRTMemoryWrite(fresh, 4000, source.data(), static_cast<int32_t>(kSize)), 0);
    EXPECT_EQ(std::string(fresh + 4000, kSize), std::string(source.begin(), source.end()));
    EXPECT_EQ(fresh[3999], 0);
    EXPECT_EQ(fresh[4000 + kSize], 0);
    std::free(fresh);
}

}  // namespace
