// The file CRC: worked values, the fast form against the bit-serial one, and
// files read in binary with their times left alone.
#include "compare/crc.h"

#include "platform/platform.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t crc_of(const std::string &bytes) {
    return compare::crc_update(0, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

TEST(Crc, WorkedValues) {
    EXPECT_EQ(crc_of("abc"), 0x671EE4u);
    EXPECT_EQ(crc_of("123456789"), 0x6416BEEFu);
    EXPECT_EQ(crc_of(""), 0u);
}

TEST(Crc, FastFormEqualsTheBitSerialRegister) {
    std::mt19937 gen(11);
    for (size_t length : {1u, 15u, 16u, 17u, 31u, 100u, 1000u, 4099u}) {
        std::vector<uint8_t> data(length);
        for (uint8_t &b : data) b = static_cast<uint8_t>(gen());
        uint32_t start = static_cast<uint32_t>(gen());
        EXPECT_EQ(compare::crc_update(start, data.data(), length),
                  compare::crc_update_bitwise(start, data.data(), length))
            << length;
    }
}

class FileCrcTest : public ::testing::Test {
protected:
    std::string write(const char *name, const std::string &bytes) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    test_tree::TempTree tree;
    fs::path dir = tree.root();
};

TEST_F(FileCrcTest, ReadsFilesInBinary) {
    EXPECT_EQ(compare::FileCrc(write("abc", "abc").c_str()), 0x671EE4);
    EXPECT_EQ(compare::FileCrc(write("empty", "").c_str()), 0);
    // Bytes after a 0x1A count, and CR LF is not LF.
    std::string a("\x1A" "first", 6), b("\x1A" "other", 6);
    EXPECT_NE(compare::FileCrc(write("a", a).c_str()), compare::FileCrc(write("b", b).c_str()));
    EXPECT_NE(compare::FileCrc(write("crlf", "line\r\n").c_str()),
              compare::FileCrc(write("lf", "line\n").c_str()));
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
    EXPECT_EQ(static_cast<uint32_t>(compare::FileCrc(write("big", big).c_str())), crc_of(big));
    EXPECT_EQ(compare::FileCrc((dir / "missing").string().c_str()), 0);
}

// The CRC is of the file as it was listed: a file that grows meanwhile (or
// never ends) is read no further than the listed size.
TEST_F(FileCrcTest, ReadsNoMoreThanTheListedSizeAndSaysWhetherItCouldRead) {
    std::string path = write("growing", std::string(100000, 'g') + "abc");
    bool complete = false;
    EXPECT_EQ(static_cast<uint32_t>(compare::FileCrc(path.c_str(), 100000, &complete)),
              crc_of(std::string(100000, 'g')));
    EXPECT_TRUE(complete);
    EXPECT_EQ(compare::FileCrc(write("abcdef", "abcdef").c_str(), 3, &complete), 0x671EE4);
    EXPECT_TRUE(complete);
    EXPECT_EQ(compare::FileCrc(path.c_str(), 0, &complete), 0);
    EXPECT_TRUE(complete);
    EXPECT_EQ(compare::FileCrc((dir / "missing").string().c_str(), 10, &complete), 0);
    EXPECT_FALSE(complete);
    EXPECT_EQ(compare::FileCrc(dir.string().c_str(), 10, &complete), 0);  // a directory
    EXPECT_FALSE(complete);
}

TEST_F(FileCrcTest, LeavesTheFileTimesAlone) {
    std::string path = write("timed", "some content");
    const int64_t accessed = 1500000000, written = 1400000000;
    ASSERT_TRUE(platform::set_file_times(path.c_str(), accessed, written));
    compare::FileCrc(path.c_str());
    platform::PathStatus status = platform::path_status(path.c_str());
    EXPECT_EQ(status.modified, written);
    EXPECT_EQ(status.accessed, accessed);
}

// The reader puts back what reading moves, never more: a write another
// program makes while the file is read keeps its new modification time.
TEST_F(FileCrcTest, AWriteDuringTheReadKeepsItsTime) {
    std::string path = write("written", "before");
    const int64_t old_time = 1400000000;
    ASSERT_TRUE(platform::set_file_times(path.c_str(), old_time, old_time));
    {
        platform::QuietReader reader(path.c_str());
        ASSERT_TRUE(reader.is_open());
        char bytes[16];
        EXPECT_EQ(reader.read(bytes, sizeof bytes), 6);
        int32_t writer = platform::file_open(path.c_str(), platform::OpenMode::Write);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(platform::file_write(writer, "after!", 6), 6);
        platform::file_close(writer);
        ASSERT_GT(platform::path_status(path.c_str()).modified, old_time);
    }
    EXPECT_GT(platform::path_status(path.c_str()).modified, old_time);
}

}  // namespace
