// The walk on real directory trees: what is listed, in which order, with
// which paths and sizes.
#include "temp_tree.h"
#include "walk/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

using walk::join_path;
using walk::WalkDirectory;
using walk::WalkOptions;
using test_tree::TempTree;

namespace {

// Builds small directory trees on disk, walks them with WalkDirectory and compares what the sink
// received with what was created. walk_tree turns one walk into a list of Listed records, which
// sorted_names, total and position reduce to something comparable, so that expectations on content
// do not depend on the system's listing order. The WalkTree fixture makes a fresh tree for each
// test. WalkAhead shares one large tree among its tests and takes the walk without helpers as the
// reference for walks with helpers. The WalkLinks tests skip themselves where symbolic links
// cannot be made.
const char kSep = platform::path_separator();

struct Listed {
    std::string path;      // as the walk formed it
    std::string relative;  // below the root, "/" between the parts
    uint64_t size;
    bool is_directory;
};

// Takes the options by value, so that setting the counts here leaves the caller's copy alone. The
// counts argument replaces whatever options.counts held, also when it is null.
std::vector<Listed> walk_tree(const std::string &root, WalkOptions options, int depth = walk::kTopDepth,
                              walk::WalkCounts *counts = nullptr) {
    std::vector<Listed> out;
    options.counts = counts;
    // Joining an empty name gives the root with one separator at its end, whether or not the
    // caller typed one. Cutting that many characters off "/tmp/t/sub/c.txt" for the root "/tmp/t"
    // leaves "sub/c.txt".
    std::string prefix = join_path(root, "", kSep);
    WalkDirectory(root, options, depth,
                  [&](const std::string &path, const platform::DirEntry &listed, const platform::PathStatus &) {
                      // A path that does not begin with the root is kept and marked, so it fails
                      // the name comparison instead of being cut at an arbitrary place.
                      std::string relative = path.compare(0, prefix.size(), prefix) == 0
                                                 ? path.substr(prefix.size())
                                                 : "<outside> " + path;
                      std::replace(relative.begin(), relative.end(), kSep, '/');
                      // The path must be copied: the walk passes a reference to one buffer that it
                      // overwrites for later entries. The size is the listing's, not the one in
                      // the status argument.
                      out.push_back({path, relative, listed.size, listed.is_directory});
                  });
    return out;
}

// Duplicates stay in, so an entry handed out twice shows up. The order is that of the whole
// relative path, "sub" before "sub/c.txt" before "sub/deeper", and expected lists must be written
// that way.
std::vector<std::string> sorted_names(const std::vector<Listed> &listed) {
    std::vector<std::string> names;
    for (const Listed &l : listed) names.push_back(l.relative);
    std::sort(names.begin(), names.end());
    return names;
}

// Adds directories too, so the expected totals hold only as long as a directory's listed size is
// 0.
uint64_t total(const std::vector<Listed> &listed) {
    uint64_t sum = 0;
    for (const Listed &l : listed) sum += l.size;
    return sum;
}

// Gives listed.size() for a name that was not listed. No position is greater than that, so a
// missing entry on the left of a less-than check fails it.
size_t position(const std::vector<Listed> &listed, const std::string &relative) {
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i].relative == relative) return i;
    return listed.size();
}

// Sets only the three switches. Tests that need a stop flag, a link callback or a given number of
// helpers add them to the result.
WalkOptions options(bool recurse, bool files, bool dirs) {
    WalkOptions o;
    o.recurse = recurse;
    o.add_files = files;
    o.add_directories = dirs;
    return o;
}

}  // namespace

// Works on strings alone, with the separator passed in, so the Windows and the POSIX forms are
// both checked on every system.
TEST(JoinPath, OneSeparatorBetweenDirectoryAndName) {
    struct Case {
        const char *directory;
        char separator;
        const char *expected;
    } cases[] = {
        {"C:", '\\', "C:\\name"},           // a root as the chooser gives it
        {"C:\\", '\\', "C:\\name"},         // typed with the backslash: not doubled
        {"C:\\dir", '\\', "C:\\dir\\name"},
        {"C:\\dir\\", '\\', "C:\\dir\\name"},
        {"", '\\', "\\name"},               // empty: the root of the current drive
        {"C:\\dir/", '\\', "C:\\dir/\\name"},  // only the system's separator counts
        {"/tmp/dir", '/', "/tmp/dir/name"},
        {"/tmp/dir/", '/', "/tmp/dir/name"},
        {"/", '/', "/name"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(join_path(c.directory, "name", c.separator), c.expected) << "directory " << c.directory;
}

class WalkTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes are what the expected totals rest on: 3 + 10 = 13 bytes at the top, and 5 + 7
        // more below sub, 25 in all.
        tree.file("a.txt", "abc");
        tree.file("b.bin", std::string(10, 'b'));
        tree.file("sub/c.txt", "12345");
        tree.file("sub/deeper/d.txt", "1234567");
        tree.dir("empty");
    }
    // GoogleTest constructs the fixture anew for each test, so no test sees changes made by
    // another.
    TempTree tree;
};

// Recursion decides whether sub is entered, the other two switches only what reaches the sink. In
// the last row the whole tree is walked and nothing is handed out.
TEST_F(WalkTree, ListsByTheThreeSwitches) {
    struct Case {
        bool recurse, files, dirs;
        std::vector<std::string> expected;
        uint64_t size;
    } cases[] = {
        {false, true, false, {"a.txt", "b.bin"}, 13},
        {true, true, false, {"a.txt", "b.bin", "sub/c.txt", "sub/deeper/d.txt"}, 25},
        // Not entered without recursion, but listed when directories are.
        {false, false, true, {"empty", "sub"}, 0},
        {false, true, true, {"a.txt", "b.bin", "empty", "sub"}, 13},
        {true, false, true, {"empty", "sub", "sub/deeper"}, 0},
        {true, true, true,
         {"a.txt", "b.bin", "empty", "sub", "sub/c.txt", "sub/deeper", "sub/deeper/d.txt"}, 25},
        {true, false, false, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "recurse " << c.recurse << " files " << c.files << " dirs "
                                        << c.dirs);
        std::vector<Listed> listed = walk_tree(tree.root_text(), options(c.recurse, c.files, c.dirs));
        EXPECT_EQ(sorted_names(listed), c.expected);
        EXPECT_EQ(total(listed), c.size);
    }
}

// Checks only the order the walk itself imposes, contents before their directory. Siblings come as
// the system lists them, so nothing is expected of sub/c.txt against sub/deeper.
TEST_F(WalkTree, ContentsComeBeforeTheirDirectory) {
    std::vector<Listed> listed = walk_tree(tree.root_text(), options(true, true, true));
    EXPECT_LT(position(listed, "sub/deeper/d.txt"), position(listed, "sub/deeper"));
    EXPECT_LT(position(listed, "sub/deeper"), position(listed, "sub"));
    EXPECT_LT(position(listed, "sub/c.txt"), position(listed, "sub"));
    EXPECT_TRUE(listed[position(listed, "sub")].is_directory);
}

TEST_F(WalkTree, TrailingSeparatorIsNotDoubled) {
    const std::string plain = tree.root_text();
    std::vector<Listed> with = walk_tree(plain + kSep, options(true, true, true));
    std::vector<Listed> without = walk_tree(plain, options(true, true, true));
    // Four files and three directories. The sizes are asserted, not just expected, because the
    // loop below indexes both lists with one counter.
    ASSERT_EQ(with.size(), 7u);
    ASSERT_EQ(with.size(), without.size());
    const std::string doubled(2, kSep);
    // Comparing entry by entry relies on the system listing an unchanged directory in the same
    // order twice.
    for (size_t i = 0; i < with.size(); ++i) {
        EXPECT_EQ(with[i].path, without[i].path);
        EXPECT_EQ(with[i].path.find(doubled), std::string::npos) << with[i].path;
    }
}

TEST_F(WalkTree, NothingUnderAnUnlistableDirectory) {
    const std::string root = tree.root_text();
    for (const std::string &start : {join_path(root, "missing", kSep), join_path(root, "a.txt", kSep)}) {
        bool called = false;
        // The result is true although nothing could be listed: it says whether the walk ran to its
        // end without being stopped, not whether the directory was readable.
        EXPECT_TRUE(WalkDirectory(start, options(true, true, true), walk::kTopDepth,
                                  [&](const std::string &, const platform::DirEntry &,
                                      const platform::PathStatus &) { called = true; }));
        EXPECT_FALSE(called) << start;
    }
}

// The depth is the number of levels that may be listed. With 1 only the root's own entries come,
// so l1 is handed out and not entered; f.txt lies on the fourth level and needs 4. Zero and
// negative depths list nothing.
TEST(WalkDepth, DirectoryAtTheLastLevelIsListedButNotEntered) {
    TempTree tree;
    tree.file("l1/l2/l3/f.txt", "x");
    struct Case {
        int depth;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {}},
        {-1, {}},
        {1, {"l1"}},
        {2, {"l1", "l1/l2"}},
        {3, {"l1", "l1/l2", "l1/l2/l3"}},
        {4, {"l1", "l1/l2", "l1/l2/l3", "l1/l2/l3/f.txt"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted_names(walk_tree(tree.root_text(), options(true, true, true), c.depth)), c.expected)
            << "depth " << c.depth;
}

TEST(WalkStop, StopFlagEndsTheWalkAtEveryLevel) {
    TempTree tree;
    tree.file("d1/d2/f1.txt", "x");
    tree.file("d1/d2/f2.txt", "x");
    tree.file("d1/f3.txt", "x");
    tree.file("f4.txt", "x");
    std::atomic<bool> stop{false};
    WalkOptions o = options(true, true, true);
    o.stop = &stop;
    // A plain int is enough, as the sink is called on the thread that called WalkDirectory.
    int seen = 0;
    bool finished = WalkDirectory(tree.root_text(), o, walk::kTopDepth,
                                  [&](const std::string &, const platform::DirEntry &,
                                      const platform::PathStatus &) {
                                      ++seen;
                                      // Set from inside the sink at the first entry, which may be
                                      // f4.txt or a file two levels down, depending on the listing
                                      // order. In the deep case the stop has to pass through d2
                                      // and d1 without either of them being handed out, or seen
                                      // would exceed 1.
                                      stop = true;
                                  });
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, 1);
}

TEST(WalkSizes, FilesOfFourGigabytesAndMoreKeepTheirSize) {
    TempTree tree;
    // Does not fit in 32 bits: cut to them, 5 GiB would read as 1 GiB.
    const uint64_t kFiveGiB = 5ull << 30;
    tree.sized_file("huge.bin", kFiveGiB);
    // One byte past 2 GiB, 2147483649, is more than a signed 32-bit number holds.
    tree.sized_file("big.bin", (2ull << 30) + 1);
    std::vector<Listed> listed = walk_tree(tree.root_text(), options(false, true, false));
    EXPECT_EQ(total(listed), kFiveGiB + (2ull << 30) + 1);

    // The size is asked for again through the status call, because the total above was summed from
    // the listing's own sizes.
    platform::PathStatus status = platform::path_status(join_path(tree.root_text(), "huge.bin", kSep).c_str());
    EXPECT_EQ(status.kind, platform::PathKind::Regular);
    EXPECT_EQ(status.size, kFiveGiB);
}

TEST(WalkLinks, LinksToFilesAreFollowedAndDanglingOnesCounted) {
    TempTree tree;
    tree.file("target.txt", "12345");
    std::error_code failed;
    std::filesystem::create_symlink(tree.root() / "target.txt", tree.root() / "link.txt", failed);
    // Goes on only if the link before was made. A successful call clears the error code, so
    // without the check it would hide an earlier failure and the test would run on half a tree.
    if (!failed) std::filesystem::create_symlink(tree.root() / "gone.txt", tree.root() / "dangling", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    walk::WalkCounts counts;
    std::vector<Listed> listed = walk_tree(tree.root_text(), options(false, true, true), walk::kTopDepth, &counts);
    EXPECT_EQ(sorted_names(listed), (std::vector<std::string>{"link.txt", "target.txt"}));
    // The link is listed with the size of its target: 5 bytes for target.txt and 5 for link.txt.
    EXPECT_EQ(total(listed), 10u);
    EXPECT_EQ(counts.links_dangling, 1u);
    EXPECT_EQ(counts.entries_left_out(), 0u) << "a dangling link is a link, not a file lost";
}

// Two links that name each other lead nowhere, but not because a target is
// gone: they are counted, and told, as a loop.
TEST(WalkLinks, ALoopOfLinksIsCountedAsALoopNotAsDangling) {
    TempTree tree;
    tree.file("kept.txt", "1");
    std::error_code failed;
    // The target is plain text, resolved from the directory the link stands in, so "first" can be
    // made before "second" exists.
    std::filesystem::create_symlink("second", tree.root() / "first", failed);
    if (!failed) std::filesystem::create_symlink("first", tree.root() / "second", failed);
    if (!failed) std::filesystem::create_symlink("gone.txt", tree.root() / "dangling", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    walk::WalkCounts counts;
    WalkOptions o = options(true, true, false);
    std::vector<std::string> told;
    // Keeps only the name after the last separator, with a word for the kind, so that one
    // comparison checks both which links were told and why.
    o.on_link = [&](const std::string &path, walk::LinkKind kind) {
        told.push_back(path.substr(path.rfind(kSep) + 1) + (kind == walk::LinkKind::Looping    ? " loop"
                                                           : kind == walk::LinkKind::Dangling ? " gone"
                                                                                              : " directory"));
    };
    std::vector<Listed> listed = walk_tree(tree.root_text(), o, walk::kTopDepth, &counts);
    EXPECT_EQ(sorted_names(listed), (std::vector<std::string>{"kept.txt"}));
    // Each of the two links is counted for itself. With the dangling one that makes 3 links not
    // followed, and still no entry counted as left out.
    EXPECT_EQ(counts.links_looping, 2u);
    EXPECT_EQ(counts.links_dangling, 1u);
    EXPECT_EQ(counts.links_not_followed(), 3u);
    EXPECT_EQ(counts.entries_left_out(), 0u);
    // Links are told in listing order, which the system chooses.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"dangling gone", "first loop", "second loop"}));
}

// Links back into the tree would double the work at every level (two links
// to ".") or climb out of it (".."): a directory reached through a link is
// listed but never entered.
TEST(WalkLinks, DirectoryLinksAreNotEnteredSoLoopsEnd) {
    TempTree tree;
    tree.file("one.txt", "1");
    tree.file("sub/two.txt", "2");
    tree.file("elsewhere/three.txt", "3");
    std::error_code failed;
    std::filesystem::create_directory_symlink(".", tree.root() / "a", failed);
    if (!failed) std::filesystem::create_directory_symlink(".", tree.root() / "b", failed);
    // "up" leads from sub back to the root, and "there" to a sibling directory that the walk also
    // reaches by its real path.
    if (!failed) std::filesystem::create_directory_symlink("..", tree.root() / "sub" / "up", failed);
    if (!failed) std::filesystem::create_directory_symlink("../elsewhere", tree.root() / "sub" / "there", failed);
    if (failed) GTEST_SKIP() << "no symbolic links here: " << failed.message();
    walk::WalkCounts counts;
    WalkOptions o = options(true, true, false);
    std::vector<std::string> told;
    o.on_link = [&](const std::string &path, walk::LinkKind kind) {
        // Any kind other than ToDirectory gets a suffix that the expected list does not contain,
        // so a link taken for a broken one fails the test.
        told.push_back(path + (kind == walk::LinkKind::ToDirectory ? "" : " gone"));
    };
    std::vector<Listed> listed = walk_tree(tree.root_text(), o, walk::kTopDepth, &counts);
    // three.txt must appear once, under elsewhere. A second time as sub/there/three.txt would mean
    // that a link had been entered.
    EXPECT_EQ(sorted_names(listed),
              (std::vector<std::string>{"elsewhere/three.txt", "one.txt", "sub/two.txt"}));
    EXPECT_EQ(counts.links_to_directories, 4u);
    EXPECT_EQ(counts.links_not_followed(), 4u);
    EXPECT_EQ(counts.directories_not_read(), 0u) << "links are not followed by design: nothing was lost";
    EXPECT_EQ(counts.entries_left_out(), 0u);
    std::sort(told.begin(), told.end());
    const std::string root = tree.root_text();
    EXPECT_EQ(told, (std::vector<std::string>{join_path(root, "a", kSep), join_path(root, "b", kSep),
                                              join_path(join_path(root, "sub", kSep), "there", kSep),
                                              join_path(join_path(root, "sub", kSep), "up", kSep)}));
}

// Past the depth limit nothing is listed, and the directory that was not
// entered is counted.
TEST(WalkDepth, DirectoriesBelowTheLimitAreCounted) {
    TempTree tree;
    std::string deep;
    for (int level = 1; level <= 300; ++level) deep += "d/";
    // Checked before anything is created, since the temporary root's length counts towards the
    // limit as well as the 300 levels.
    if (!platform::path_fits(join_path(tree.root_text(), deep, kSep)))
        GTEST_SKIP() << "paths here are too short for 300 levels";
    tree.file(deep + "bottom.txt", "x");
    tree.file("top.txt", "x");
    walk::WalkCounts counts;
    std::vector<Listed> listed = walk_tree(tree.root_text(), options(true, true, true), walk::kTopDepth, &counts);
    EXPECT_EQ(listed.size(), 257u);  // top.txt, and the directories of levels 1 to 256
    // The directory of level 256 is listed but not entered, and counts once. The 44 levels below
    // it are never discovered, so they add nothing.
    EXPECT_EQ(counts.directories_too_deep, 1u);
    EXPECT_EQ(counts.directories_not_read(), 1u);

    walk::WalkCounts shallow;  // not recursing is a choice, not a loss
    // The returned list is dropped: only the counts matter here. The same top-level "d" is left
    // unentered, yet no count may rise.
    walk_tree(tree.root_text(), options(false, true, true), walk::kTopDepth, &shallow);
    EXPECT_EQ(shallow.directories_not_read(), 0u);
}

// Directories listed ahead by helper threads are played back in the order
// the walk's own thread alone lists them: every entry, every count and the
// stop at the same place, whatever the helpers were doing meanwhile.
class WalkAhead : public ::testing::Test {
protected:
    // What is compared of one walk: the entries in the order they came, two loss counts and the
    // result.
    struct Seen {
        std::vector<std::string> paths;
        uint32_t not_read = 0, left_out = 0;
        bool finished = false;
        // Vectors compare element by element, so the same entries in another order make two walks
        // differ.
        bool operator==(const Seen &o) const {
            return paths == o.paths && not_read == o.not_read && left_out == o.left_out && finished == o.finished;
        }
    };

    // Runs once for the whole suite, because creating thousands of files for each test would be
    // slow. The tests share the tree and must therefore only read it.
    static void SetUpTestSuite() {
        tree_ = new TempTree;
        // Wide and deep: many directories for the helpers to race over, one
        // directory listed in several pieces, empty ones, a loop.
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 5; ++b)
                for (int c = 0; c < 3; ++c)
                    tree_->file("d" + std::to_string(a) + "/e" + std::to_string(b) + "/f" + std::to_string(c) +
                                    "/x.txt",
                                std::string(static_cast<size_t>(a + b + c), 'x'));
        // These files are empty and lie in a single directory, beside the 6 x 5 x 3 = 90 files
        // named x.txt.
        for (int n = 0; n < 4500; ++n) tree_->file("d2/wide/w" + std::to_string(n), "");
        tree_->dir("d3/empty/emptier");
        std::error_code failed;
        // The link leads from d4/e1 back to the root. The error is ignored on purpose: without the
        // link the tree just has no loop, and the expectations hold either way.
        std::filesystem::create_directory_symlink("../..", tree_->root() / "d4" / "e1" / "up", failed);
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    // Runs one walk with its own counts and stop flag, so that runs do not influence each other. A
    // stop_after of 0 never stops, since the number of paths is at least 1 when it is compared.
    static Seen walk(int helpers, WalkOptions o, int depth = walk::kTopDepth, size_t stop_after = 0) {
        Seen seen;
        walk::WalkCounts counts;
        std::atomic<bool> stop{false};
        // An explicit number, 0 included, keeps the walk from choosing one itself, so the outcome
        // does not hang on the machine's processors.
        o.listing_helpers = helpers;
        o.counts = &counts;
        o.stop = &stop;
        seen.finished = WalkDirectory(tree_->root_text(), o, depth,
                                      [&](const std::string &path, const platform::DirEntry &listed,
                                          const platform::PathStatus &status) {
                                          // Both sizes go into the text, the listing's and the
                                          // status's, so comparing paths also compares them.
                                          seen.paths.push_back(path + " " + std::to_string(listed.size) + " " +
                                                               std::to_string(status.size));
                                          if (seen.paths.size() == stop_after) stop = true;
                                      });
        seen.not_read = counts.directories_not_read();
        seen.left_out = counts.entries_left_out();
        return seen;
    }

    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite. It is static
    // because walk and the suite hooks have no fixture object.
    static TempTree *tree_;
};

TempTree *WalkAhead::tree_ = nullptr;

TEST_F(WalkAhead, HelpersChangeNothingTheWalkHandsOut) {
    struct Case {
        bool recurse, files, dirs;
        int depth;
    } cases[] = {
        {true, true, true, walk::kTopDepth}, {true, true, false, walk::kTopDepth},
        {true, false, true, walk::kTopDepth}, {false, true, true, walk::kTopDepth},
        {true, true, true, 2},  // the depth limit counted as the walk alone counts it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "recurse " << c.recurse << " files " << c.files << " dirs " << c.dirs
                                        << " depth " << c.depth);
        // The reference for this row. It must itself have finished, or two walks cut short alike
        // would pass as equal.
        const Seen alone = walk(0, options(c.recurse, c.files, c.dirs), c.depth);
        EXPECT_TRUE(alone.finished);
        for (int helpers : {1, 3, 8}) EXPECT_TRUE(walk(helpers, options(c.recurse, c.files, c.dirs), c.depth) == alone)
            << helpers << " helpers";
    }
    // Pins the reference to a known number, which comparing walks with each other cannot do: 90
    // small files and the 4500 in d2/wide. Directories are switched off, so the link to one is not
    // among them.
    EXPECT_EQ(walk(0, options(true, true, false)).paths.size(), 90u + 4500u);
}

// The order a walk hands entries out in is the system's listing order, a
// directory's contents where the directory stands and before it: the same
// walk made here straight on the listings, by the walk's own thread alone
// and with helpers listing ahead.
TEST_F(WalkAhead, EntriesComeInTheListingsOrder) {
    std::vector<std::string> expected;
    // A std::function, because the lambda has to call itself by name. Each call has its own
    // listing and entry, so descending does not disturb the loop of the directory above.
    std::function<void(const std::string &)> list = [&](const std::string &directory) {
        platform::DirListing listing(directory);
        for (platform::DirEntry entry; listing.next(entry);) {
            if (entry.name == "." || entry.name == "..") continue;
            const std::string path = join_path(directory, entry.name, kSep);
            const platform::PathStatus status = platform::path_status(path.c_str());
            // The status follows links, so a link to a directory also has the kind Directory;
            // is_link is what keeps the recursion out of it. Descending before the push below puts
            // contents ahead of their directory.
            if (status.kind == platform::PathKind::Directory && !entry.is_link) list(path);
            // A path without a status, such as a dangling link, is not expected from the walk
            // either.
            if (status.kind != platform::PathKind::Failure)
                expected.push_back(path + " " + std::to_string(entry.size) + " " + std::to_string(status.size));
        }
    };
    list(tree_->root_text());
    // Guards against a reference that came out empty or short, which would make the comparison
    // below prove little.
    ASSERT_GT(expected.size(), 4500u);
    for (int helpers : {0, 3}) EXPECT_EQ(walk(helpers, options(true, true, true)).paths, expected) << helpers;
}

TEST_F(WalkAhead, StopEndsTheWalkAtTheSameEntry) {
    // Each number is below the tree's more than 4700 entries, so the flag is always set before the
    // walk could end by itself. They reach from the first entry to near the last.
    for (size_t stop_after : {1u, 50u, 2000u, 4300u}) {
        const Seen alone = walk(0, options(true, true, true), walk::kTopDepth, stop_after);
        ASSERT_FALSE(alone.finished);
        ASSERT_EQ(alone.paths.size(), stop_after);
        // Equality covers the loss counts too: what helpers had listed beyond the stopping place
        // must not show in them.
        EXPECT_TRUE(walk(3, options(true, true, true), walk::kTopDepth, stop_after) == alone) << stop_after;
    }
}
