// The platform layer's directory listing and path status, as the walk and
// the comparer's scan rely on them.
#include "temp_tree.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using sizewalk_test::TempTree;

namespace {

// Keyed by name, so the tests do not depend on the system's listing order; a directory that cannot
// be opened gives an empty map, because next answers false at once.
std::map<std::string, plat::DirEntry> list(const std::string &directory) {
    std::map<std::string, plat::DirEntry> entries;
    plat::DirListing listing(directory);
    plat::DirEntry entry;
    while (listing.next(entry)) entries[entry.name] = entry;
    return entries;
}

std::string under(const TempTree &tree, const char *name) { return (tree.root() / name).string(); }

}  // namespace

TEST(DirListing, GivesEveryEntryWithDotsAndItsData) {
    TempTree tree;
    tree.file("three.txt", "abc");
    tree.dir("sub");
    std::map<std::string, plat::DirEntry> entries = list(tree.root_text());
    // The two entries made above plus "." and "..". This and the next check must stop the test,
    // since operator[] below would quietly insert a default entry for a missing name.
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_TRUE(entries.count(".") && entries.count("..") && entries.count("three.txt") && entries.count("sub"));

    const plat::DirEntry &file = entries["three.txt"];
    EXPECT_FALSE(file.is_directory);
    EXPECT_EQ(file.size, 3u);
    // 0x10 is the directory bit; on POSIX a writable plain file carries only 0x20, so the mask
    // gives 0.
    EXPECT_EQ(file.attributes & 0x10u, 0u);
    EXPECT_NE(file.write_time, 0u);

    const plat::DirEntry &sub = entries["sub"];
    EXPECT_TRUE(sub.is_directory);
    // The listing reports 0 for a directory even where its status has a nonzero size.
    EXPECT_EQ(sub.size, 0u);
    EXPECT_NE(sub.attributes & 0x10u, 0u);
}

TEST(DirListing, UnlistableDirectoryIsNotOpen) {
    TempTree tree;
    tree.file("plain.txt", "x");
    // Two different failures: nothing at the path, and something there that is not a directory.
    for (const std::string &path : {under(tree, "missing"), under(tree, "plain.txt")}) {
        plat::DirListing listing(path);
        plat::DirEntry entry;
        EXPECT_FALSE(listing.is_open()) << path;
        // next has to cope with a listing that never opened, as list above calls it without asking
        // is_open.
        EXPECT_FALSE(listing.next(entry)) << path;
    }
}

TEST(PathStatus, KindsSizesAndTimes) {
    TempTree tree;
    tree.file("five.txt", "12345");
    tree.dir("sub");

    // The string from under lives until the end of this statement, long enough for the call; the
    // pointer must not be kept.
    plat::PathStatus file = plat::path_status(under(tree, "five.txt").c_str());
    EXPECT_EQ(file.kind, plat::PathKind::Regular);
    EXPECT_EQ(file.size, 5u);
    EXPECT_GT(file.modified, 0);
    EXPECT_NE(file.mode, 0u);

    EXPECT_EQ(plat::path_status(under(tree, "sub").c_str()).kind, plat::PathKind::Directory);
    EXPECT_EQ(plat::path_status(under(tree, "missing").c_str()).kind, plat::PathKind::Failure);
    // A null path is answered as a failure before any system call sees it.
    EXPECT_EQ(plat::path_status(nullptr).kind, plat::PathKind::Failure);

    // The null device is neither a file nor a directory (Other on POSIX; the
    // Windows run-time library may also fail on it), so a walk skips it.
    const char *device = plat::path_separator() == '\\' ? "NUL" : "/dev/null";
    const plat::PathKind device_kind = plat::path_status(device).kind;
    EXPECT_NE(device_kind, plat::PathKind::Regular);
    EXPECT_NE(device_kind, plat::PathKind::Directory);
}
