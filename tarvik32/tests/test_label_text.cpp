/*
 * Checks the label for a file that exists and for one that cannot be opened: the time part appears
 * only in the first case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "logic/label_text.h"

namespace tarvik {
namespace {

TEST(LabelText, FileLabelIsPathAndCreationTime) {
    const std::string path = testing::TempDir() + "tarvik_label_file.db";
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string label = label_file_text(path);
    // One space and 24 characters of time follow the path; the time's text differs by run, so only
    // its length is checked.
    ASSERT_EQ(label.size(), path.size() + 1 + 24) << label;
    EXPECT_EQ(label.substr(0, path.size() + 1), path + " ");
    std::remove(path.c_str());
}

TEST(LabelText, UnreadableFileGivesThePathAlone) {
    const std::string path = testing::TempDir() + "tarvik_no_such_dir/list.db";
    EXPECT_EQ(label_file_text(path), path);
}

}  // namespace
}  // namespace tarvik
