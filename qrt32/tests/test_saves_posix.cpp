// What only a POSIX system can show a save: a FIFO named as one of our
// temporaries is neither waited on nor removed, and a target that is no
// regular file (a FIFO, a device) is refused, never replaced by one.
#include "test_support.h"
#include "temp_tree.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

TEST(SavesPosix, AFifoNamedAsATemporaryStopsNothing) {
    AllClientDone();
    test_tree::TempTree tree;
    const std::string list = (tree.root() / "list.db").string();
    ASSERT_EQ(qrt_test::define(7, "T", {"Number"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(7, "T", TB_OPEN_NEW), 0);
    ASSERT_EQ(::mkfifo((list + ".~3-0").c_str(), 0600), 0);
    std::vector<char> buffer(list.begin(), list.end());
    buffer.push_back('\0');
    EXPECT_EQ(SaveTable(7, "T", buffer.data()), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(list + ".~3-0"));
    AllClientDone();
}

// Renaming over a FIFO or a device would put a regular file in its place;
// the save is refused as one over a directory is.
TEST(SavesPosix, ATargetThatIsNoRegularFileIsRefusedAndKept) {
    AllClientDone();
    test_tree::TempTree tree;
    const std::string fifo = (tree.root() / "pipe.db").string();
    ASSERT_EQ(qrt_test::define(7, "T", {"Number"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(7, "T", TB_OPEN_NEW), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<char> buffer(fifo.begin(), fifo.end());
    buffer.push_back('\0');
    EXPECT_EQ(SaveTable(7, "T", buffer.data()), -5);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    AllClientDone();
}

}  // namespace
