// Profile (settings) files: what a write leaves must read as before.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"

#include <string>

namespace {

class Profile : public ::testing::Test {
protected:
    std::string read(const char *key) const {
        return platform::profile_read(path.c_str(), "QRT32", key, "", 127);
    }
    test_tree::TempTree tree;
    std::string path = tree.root_text() + "/tarvik.ini";
};

// A line with a NUL byte in it is one line of bytes: "[QRT32]" NUL "x" opens
// no section and "MaxRecords" NUL "x" is no MaxRecords key, before a write
// of another key and after it.
TEST_F(Profile, LinesWithNulBytesMeanTheSameAfterAWrite) {
    const std::string text("[QRT32]\0x\nMaxRecords=633\n[QRT32]\nMaxRecords\0x=1\nMaxRecords=5000\n"
                           "Growth=100\n",
                           75);
    qrt_test::write_file(path, text);
    EXPECT_EQ(read("MaxRecords"), "5000");
    EXPECT_EQ(read("Growth"), "100");
    ASSERT_TRUE(platform::profile_write(path.c_str(), "QRT32", "Growth", "100"));
    EXPECT_EQ(read("MaxRecords"), "5000");
    EXPECT_EQ(read("Growth"), "100");
    EXPECT_EQ(qrt_test::read_file(path), text);  // nothing else changed
}

}  // namespace
