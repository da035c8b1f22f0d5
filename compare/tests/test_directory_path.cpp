/*
 * Runs a table of typed directories through tidy_directory_path and compares each result with the
 * one form expected. The path style is an argument, so rows of both styles are checked on whatever
 * system runs the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "compare/directory_path.h"

namespace compare {
namespace {

struct Case {
    const char *typed;
    PathStyle style;
    const char *tidy;
};

TEST(TidyDirectoryPath, OneFormForEveryWayOfTypingADirectory) {
    // A closing separator goes unless it is the root itself: "/" and "C:\" keep theirs, and "C:"
    // gains none. Two leading separators become one in the Posix row "//", while the Windows row
    // for a server share keeps both.
    const Case cases[] = {
        {"A", PathStyle::Posix, "A"},
        {"A/", PathStyle::Posix, "A"},
        {"A//", PathStyle::Posix, "A"},
        {"A/.", PathStyle::Posix, "A"},
        {"A/./B//", PathStyle::Posix, "A/B"},
        {"/srv/data/", PathStyle::Posix, "/srv/data"},
        {"/", PathStyle::Posix, "/"},
        {"//", PathStyle::Posix, "/"},
        {".", PathStyle::Posix, "."},
        {"./", PathStyle::Posix, "."},
        {"../A/", PathStyle::Posix, "../A"},
        {"A\\", PathStyle::Posix, "A\\"},  // a backslash is a name's byte on POSIX
        {"", PathStyle::Posix, ""},
        {"A\\", PathStyle::Windows, "A"},
        {"C:\\DATA\\", PathStyle::Windows, "C:\\DATA"},
        {"C:\\DATA", PathStyle::Windows, "C:\\DATA"},
        {"C:/DATA/", PathStyle::Windows, "C:\\DATA"},
        {"C:\\", PathStyle::Windows, "C:\\"},
        {"C:\\\\", PathStyle::Windows, "C:\\"},
        {"C:", PathStyle::Windows, "C:"},
        {"\\", PathStyle::Windows, "\\"},
        {"\\\\SERVER\\SHARE\\", PathStyle::Windows, "\\\\SERVER\\SHARE"},
        {"Z:\\srv\\.\\data\\.", PathStyle::Windows, "Z:\\srv\\data"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tidy_directory_path(c.typed, c.style), c.tidy) << '"' << c.typed << '"';
}

}  // namespace
}  // namespace compare
