// The platform layer's directory listing and path status, as the walk and
// the comparer's scan rely on them.
#include "temp_tree.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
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

namespace {

void expect_same_status(const platform::PathStatus &listed, const platform::PathStatus &asked,
                        const std::string &name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(static_cast<int>(listed.kind), static_cast<int>(asked.kind));
    EXPECT_EQ(listed.size, asked.size);
    EXPECT_EQ(listed.modified, asked.modified);
    EXPECT_EQ(listed.accessed, asked.accessed);
    EXPECT_EQ(listed.changed, asked.changed);
    EXPECT_EQ(listed.mode, asked.mode);
    EXPECT_EQ(listed.dev, asked.dev);
    EXPECT_EQ(listed.ino, asked.ino);
    EXPECT_EQ(listed.nlink, asked.nlink);
    EXPECT_EQ(listed.uid, asked.uid);
    EXPECT_EQ(listed.gid, asked.gid);
    EXPECT_EQ(listed.rdev, asked.rdev);
}

}  // namespace

// The walk takes the status the listing brings instead of asking for every
// file: it must be what the status call says of the same path, field by
// field, for every kind of entry a tree holds.
TEST(DirListing, StatusIsThePathStatus) {
    TempTree tree;
    tree.file("plain.txt", "abc");
    tree.file("PROGRAM.EXE", "MZ");
    tree.file("script.bat", "@echo off");
    tree.file(".hidden", "h");  // hidden on Wine's drives, by its dot
    tree.file("read-only.txt", "r");
    tree.dir("sub");
    tree.dir("sub.exe");
    tree.dir("read-only-dir");
    tree.sized_file("sparse-5GiB.bin", 5ull << 30);
    tree.file("1975.txt", "old");
    tree.file("1965.txt", "older than 1970");
    tree.file("2040.txt", "after 2038");

    namespace fs = std::filesystem;
    const fs::perms no_write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(tree.root() / "read-only.txt", no_write, fs::perm_options::remove);
    fs::permissions(tree.root() / "read-only-dir", no_write, fs::perm_options::remove);
    struct {
        const char *name;
        int64_t accessed, written;
    } const times[] = {
        {"1975.txt", 157766400, 157766401},     // 1975-01-01, before DOS times begin
        {"1965.txt", -157766400, -157766399},   // 1965, before the Unix epoch
        {"2040.txt", 2208988800, 2208988801},   // 2040, beyond 32-bit seconds
        {"sub", 2208988800, 2208988802},
    };
    for (const auto &t : times)
        ASSERT_TRUE(platform::set_file_times(under(tree, t.name).c_str(), t.accessed, t.written)) << t.name;

    std::map<std::string, platform::DirEntry> entries = list(tree.root_text());
    ASSERT_EQ(entries.size(), 14u);
    for (const auto &[name, entry] : entries) {
        // Wine's status call answers an unset value for times before 1970:
        // there the listing's own seconds are the truth.
        if (name == "." || name == ".." || name == "1965.txt") continue;
        ASSERT_TRUE(entry.has_status) << name;
        expect_same_status(entry.status, platform::path_status(under(tree, name.c_str()).c_str()), name);
    }
    EXPECT_EQ(entries["sparse-5GiB.bin"].status.size, 5ull << 30);
    EXPECT_EQ(entries["2040.txt"].status.modified, int64_t{2208988801});
    EXPECT_EQ(entries["1975.txt"].status.modified, int64_t{157766401});
    const platform::PathStatus &before_1970 = entries["1965.txt"].status;
    EXPECT_EQ(before_1970.modified, int64_t{-157766399});
    EXPECT_EQ(before_1970.accessed, int64_t{-157766400});
    EXPECT_EQ(before_1970.size, 15u);

    fs::permissions(tree.root() / "read-only-dir", no_write, fs::perm_options::add);
    fs::permissions(tree.root() / "read-only.txt", no_write, fs::perm_options::add);
}
