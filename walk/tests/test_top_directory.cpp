// The directory a walk starts from: listable, missing, or not a directory,
// and the words that name it.
#include "temp_tree.h"
#include "walk/top_directory.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

using test_tree::TempTree;
using walk::TopProblem;

// The paths are built at run time below a fresh tree, with the system's own separator. A missing
// parent counts as Missing just as a missing last part does, and an empty directory is no problem
// at all.
TEST(TopDirectory, TellsWhyAStartCannotBeListed) {
    TempTree tree;
    tree.dir("empty");
    tree.file("plain.txt", "x");
    const std::string root = tree.root_text();
    const char sep = platform::path_separator();
    const struct {
        std::string path;
        TopProblem problem;
    } cases[] = {
        {root, TopProblem::None},
        {root + sep + "empty", TopProblem::None},  // empty, yet listable
        {root + sep + "plain.txt", TopProblem::NotDirectory},
        {root + sep + "nope", TopProblem::Missing},
        {root + sep + "nope" + sep + "deeper", TopProblem::Missing},
    };
    for (const auto &c : cases) EXPECT_EQ(walk::top_directory_problem(c.path), c.problem) << c.path;
}

// The words follow from the two arguments alone: the path goes in front as given, and the problem
// picks the cause. The paths here need not exist on the machine running the test.
TEST(TopDirectory, TextNamesTheDirectoryAndTheCause) {
    EXPECT_EQ(walk::top_problem_text("C:\\NOPE", TopProblem::Missing), "C:\\NOPE was not scanned: it does not exist");
    EXPECT_EQ(walk::top_problem_text("C:\\A.TXT", TopProblem::NotDirectory),
              "C:\\A.TXT was not scanned: it is not a directory");
    EXPECT_EQ(walk::top_problem_text("C:\\LOCKED", TopProblem::NotListable),
              "C:\\LOCKED was not scanned: it cannot be listed (no access)");
    // No problem gives empty text, not a sentence with its cause left blank.
    EXPECT_EQ(walk::top_problem_text("C:\\DATA", TopProblem::None), "");
}
