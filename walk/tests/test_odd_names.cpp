// The walk over names made on the Linux side that Windows cannot take as
// they stand (make-odd-names.sh makes the tree; ODD_NAMES_TREE names it):
// every file is either listed by a name the system opens it by, or counted
// with its reason.  Natively every name is fine; under Wine the long names
// outside the code page come by their short names.
#include "walk/walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kSep = platform::path_separator();

// The tree's root as this system names it: on Windows the Linux path on
// Wine's Z: drive.
std::string tree_root() {
    const char *linux_path = std::getenv("ODD_NAMES_TREE");
    if (!linux_path || !*linux_path) return "";
    std::string root = linux_path;
    if (kSep == '\\') {
        for (char &c : root)
            if (c == '/') c = '\\';
        root = "Z:" + root;
    }
    return root;
}

struct Walked {
    std::vector<std::string> files;  // every file the walk handed on
    std::vector<std::string> unopenable;  // of those, the ones that would not open
    walk::WalkCounts counts;
};

Walked walk_tree(const std::string &directory) {
    Walked walked;
    walk::WalkOptions options;
    options.recurse = true;
    options.counts = &walked.counts;
    walk::WalkDirectory(directory, options, walk::kTopDepth,
                            [&](const std::string &path, const platform::DirEntry &, const platform::PathStatus &) {
                                walked.files.push_back(path);
                                if (!platform::QuietReader(path.c_str()).is_open()) walked.unopenable.push_back(path);
                            });
    return walked;
}

class OddNames : public ::testing::Test {
protected:
    void SetUp() override {
        root = tree_root();
        if (root.empty()) GTEST_SKIP() << "ODD_NAMES_TREE is not set (the ctest fixture sets it)";
    }
    std::string at(const char *sub) { return walk::join_path(root, sub, kSep); }
    std::string root;
};

TEST_F(OddNames, EveryFileIsListedByAnOpenableNameOrCounted) {
    struct Case {
        const char *directory;
        uint32_t files_made;
        bool all_listed;  // every one has a usable name, if only its short name
    } cases[] = {{"bytes", 128, true}, {"unicode", 102, true}, {"forbidden", 10, false}};
    for (const Case &c : cases) {
        Walked walked = walk_tree(at(c.directory));
        if (c.all_listed) {
            EXPECT_EQ(walked.files.size(), c.files_made) << c.directory;
        }
        EXPECT_EQ(walked.unopenable, std::vector<std::string>{}) << c.directory;
        EXPECT_EQ(walked.files.size() + walked.counts.names_unusable, c.files_made) << c.directory;
        EXPECT_EQ(walked.counts.directories_not_read(), 0u) << c.directory;
        EXPECT_EQ(walked.counts.entries_unreadable + walked.counts.paths_too_long, 0u) << c.directory;
    }
}

TEST_F(OddNames, AFileWhosePathIsTooLongIsCounted) {
    Walked walked = walk_tree(at("long"));
    EXPECT_EQ(walked.unopenable, std::vector<std::string>{});
    EXPECT_EQ(walked.files.size() + walked.counts.paths_too_long, 2u);
    if (kSep == '\\') {
        EXPECT_EQ(walked.counts.paths_too_long, 1u) << "261 characters are too many for Windows";
    }
}

TEST_F(OddNames, LinksBackIntoTheTreeEndTheWalk) {
    Walked walked = walk_tree(at("loop"));
    EXPECT_EQ(walked.files.size(), 2u);
    // Wine may show a link as a plain directory: the walk then ends the loop
    // on the directory's identity.
    EXPECT_EQ(walked.counts.links_to_directories + walked.counts.directories_looping, 3u);
}

}  // namespace
