// The file dialogs' names: the added extension and the folder kept for the
// next dialog.
#include "logic/file_names.h"

#include <gtest/gtest.h>

using tarvik::folder_of;
using tarvik::with_pattern_extension;

TEST(FileNames, ASaveAddsThePatternsExtensionToANameWithoutOne) {
    const struct {
        const char *path, *pattern, *expected;
    } cases[] = {
        {"C:\\LISTS\\april", "*.db", "C:\\LISTS\\april.db"},
        {"C:\\LISTS\\april", "*.txt", "C:\\LISTS\\april.txt"},
        {"april", "*.db", "april.db"},
        {"C:\\LISTS\\april.lst", "*.db", "C:\\LISTS\\april.lst"},  // kept as typed
        {"C:\\LISTS\\april.", "*.db", "C:\\LISTS\\april."},
        {"C:\\V1.2\\april", "*.db", "C:\\V1.2\\april.db"},        // a dot in a folder is no extension
        {"C:\\LISTS\\april", "*", "C:\\LISTS\\april"},             // no extension to add
        {"C:\\LISTS\\april", "*.*", "C:\\LISTS\\april"},
        {"C:\\LISTS\\", "*.db", "C:\\LISTS\\"},
    };
    for (const auto &c : cases) EXPECT_EQ(with_pattern_extension(c.path, c.pattern), c.expected) << c.path << " " << c.pattern;
}

TEST(FileNames, TheFolderOfAPath) {
    EXPECT_EQ(folder_of("C:\\LISTS\\A.DB"), "C:\\LISTS");
    EXPECT_EQ(folder_of("C:\\A.DB"), "C:\\");
    EXPECT_EQ(folder_of("\\\\server\\share\\A.DB"), "\\\\server\\share");
    EXPECT_EQ(folder_of("A.DB"), "");
}
