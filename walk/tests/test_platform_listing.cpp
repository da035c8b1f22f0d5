// The platform layer's directory listing and path status, as the walk and
// the comparer's scan rely on them.
#include "temp_tree.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using test_tree::TempTree;

namespace {

std::map<std::string, platform::DirEntry> list(const std::string &directory) {
    std::map<std::string, platform::DirEntry> entries;
    platform::DirListing listing(directory);
    platform::DirEntry entry;
    while (listing.next(entry)) entries[entry.name] = entry;
    return entries;
}

std::string under(const TempTree &tree, const char *name) { return (tree.root() / name).string(); }

}  // namespace

TEST(DirListing, GivesEveryEntryWithDotsAndItsData) {
    TempTree tree;
    tree.file("three.txt", "abc");
    tree.dir("sub");
    std::map<std::string, platform::DirEntry> entries = list(tree.root_text());
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_TRUE(entries.count(".") && entries.count("..") && entries.count("three.txt") && entries.count("sub"));

    const platform::DirEntry &file = entries["three.txt"];
    EXPECT_FALSE(file.is_directory);
    EXPECT_EQ(file.size, 3u);
    EXPECT_EQ(file.attributes & 0x10u, 0u);
    EXPECT_NE(file.write_time, 0u);

    const platform::DirEntry &sub = entries["sub"];
    EXPECT_TRUE(sub.is_directory);
    EXPECT_EQ(sub.size, 0u);
    EXPECT_NE(sub.attributes & 0x10u, 0u);
}

TEST(DirListing, UnlistableDirectoryIsNotOpen) {
    TempTree tree;
    tree.file("plain.txt", "x");
    for (const std::string &path : {under(tree, "missing"), under(tree, "plain.txt")}) {
        platform::DirListing listing(path);
        platform::DirEntry entry;
        EXPECT_FALSE(listing.is_open()) << path;
        EXPECT_FALSE(listing.next(entry)) << path;
    }
}

TEST(PathStatus, KindsSizesAndTimes) {
    TempTree tree;
    tree.file("five.txt", "12345");
    tree.dir("sub");

    platform::PathStatus file = platform::path_status(under(tree, "five.txt").c_str());
    EXPECT_EQ(file.kind, platform::PathKind::Regular);
    EXPECT_EQ(file.size, 5u);
    EXPECT_GT(file.modified, 0);
    EXPECT_NE(file.mode, 0u);

    EXPECT_EQ(platform::path_status(under(tree, "sub").c_str()).kind, platform::PathKind::Directory);
    EXPECT_EQ(platform::path_status(under(tree, "missing").c_str()).kind, platform::PathKind::Failure);
    EXPECT_EQ(platform::path_status(nullptr).kind, platform::PathKind::Failure);

    // The null device is neither a file nor a directory (Other on POSIX; the
    // Windows run-time library may also fail on it), so a walk skips it.
    const char *device = platform::path_separator() == '\\' ? "NUL" : "/dev/null";
    const platform::PathKind device_kind = platform::path_status(device).kind;
    EXPECT_NE(device_kind, platform::PathKind::Regular);
    EXPECT_NE(device_kind, platform::PathKind::Directory);
}
