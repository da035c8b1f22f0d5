// A loaded list's names taken as a scan that does not keep case takes a
// tree's: upper case, the list in key order again when it was sorted.
#include "compare/list_case.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each pair is file name first, then directory. `sorted` only sets how the list regards its order;
// the files are added as given.
compare::FileList list_of(const std::vector<std::pair<const char *, const char *>> &files, bool sorted) {
    compare::FileList list;
    for (const auto &file : files) {
        compare::FileRecord r;
        // Clears the fields not set below, so no record carries stray bytes.
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.szFileName, sizeof r.szFileName, "%s", file.first);
        std::snprintf(r.szPath, sizeof r.szPath, "%s", file.second);
        // Lets paths() show whether folding keeps the check mark.
        r.wCheck = 1;
        list.add(r);
    }
    list.keep_added_order(sorted);
    return list;
}

std::vector<std::string> paths(const compare::FileList &list) {
    std::vector<std::string> out;
    // Positions in a list count from 1.
    for (uint32_t p = 1; p <= list.size(); ++p)
        out.push_back(std::string(list.directory(p)) + std::string(list.name(p)) + (list.checked(p) ? "" : " unchecked"));
    return out;
}

TEST(ListCase, NamesAndDirectoriesAreUpperCasedAndASortedListSortedAgain) {
    // The name leads the key, so \SUB\B.TXT comes before \B\xe9.TXT ('.' is below 0xe9). The byte
    // 0xe9 itself is not folded.
    compare::FileList sorted = list_of({{"C.TXT", "\\"}, {"b.txt", "\\sub\\"}, {"b\xe9.txt", "\\"}}, true);
    compare::fold_list_case(sorted);
    EXPECT_EQ(paths(sorted), (std::vector<std::string>{"\\SUB\\B.TXT", "\\B\xe9.TXT", "\\C.TXT"}));
    EXPECT_TRUE(sorted.sorted());

    // Z stays ahead of A, since a list not marked as sorted keeps its order.
    compare::FileList unsorted = list_of({{"z", "\\"}, {"a", "\\"}}, false);
    compare::fold_list_case(unsorted);
    EXPECT_EQ(paths(unsorted), (std::vector<std::string>{"\\Z", "\\A"}));
    EXPECT_FALSE(unsorted.sorted());
}

}  // namespace
