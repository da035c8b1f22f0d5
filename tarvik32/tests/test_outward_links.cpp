// The files installing copies, the help file asked for and the web command.
#include <gtest/gtest.h>

#include "logic/outward_links.h"

namespace tarvik {
namespace {

TEST(OutwardLinks, InstallCopiesTheComparerAndItsImportsFromItsOwnDirectory) {
    // The last argument says whether the help file lies beside the comparer; with false the list
    // holds the four libraries alone.
    std::vector<FileCopy> copies = install_copies("Z:\\build\\bin", "C:\\windows\\system32", false);
    std::vector<std::string> from, to;
    for (const FileCopy &copy : copies) {
        from.push_back(copy.from);
        to.push_back(copy.to);
    }
    // The comparer goes last: it is put in place only once its imports are.
    EXPECT_EQ(from, (std::vector<std::string>{"Z:\\build\\bin\\qrt32.dll", "Z:\\build\\bin\\pelun32.dll",
                                              "Z:\\build\\bin\\qrtpas.dll",
                                              "Z:\\build\\bin\\tarvik32.dll"}));
    EXPECT_EQ(to, (std::vector<std::string>{"C:\\windows\\system32\\qrt32.dll",
                                            "C:\\windows\\system32\\pelun32.dll",
                                            "C:\\windows\\system32\\qrtpas.dll",
                                            "C:\\windows\\system32\\tarvik32.dll"}));
}

TEST(OutwardLinks, InstallTakesTheHelpFileWhenItLiesBesideTheComparer) {
    std::vector<FileCopy> copies = install_copies("Z:\\bin", "C:\\sys", true);
    ASSERT_EQ(copies.size(), 5u);
    // The help file goes in front, so the comparer keeps the last place in the list of five.
    EXPECT_EQ(copies.front().from, "Z:\\bin\\TARVIK.HLP");
    EXPECT_EQ(copies.front().to, "C:\\sys\\TARVIK.HLP");
    EXPECT_EQ(copies.back().to, "C:\\sys\\tarvik32.dll");
}

TEST(OutwardLinks, InstallFromTheSystemDirectoryItselfCopiesNothing) {
    // Started from File Manager, the comparer already lies there; a copy onto
    // itself would fail on the loaded file.
    EXPECT_TRUE(install_copies("C:\\WINDOWS\\System32", "c:\\windows\\system32", true).empty());
    // Slashes and backslashes count as the same separator, just as letter case is ignored above.
    EXPECT_TRUE(install_copies("C:/windows/system32", "C:\\windows\\system32", false).empty());
    // One path being the start of the other is not enough: these are two directories, so the four
    // files are copied.
    EXPECT_EQ(install_copies("C:\\windows\\system", "C:\\windows\\system32", false).size(), 4u);
}

TEST(OutwardLinks, PathParts) {
    struct {
        const char *path, *dir;
    } cases[] = {
        {"C:\\a\\b\\tarvik32.dll", "C:\\a\\b"},
        {"C:\\tarvik32.dll", "C:"},
        {"tarvik32.dll", ""},
        {"Z:/tmp/x.dll", "Z:/tmp"},
    };
    // The cut is at the last separator of either kind and takes the separator too, so a file in a
    // drive's root gives "C:" with no backslash. A bare name gives an empty directory.
    for (const auto &c : cases) EXPECT_EQ(directory_of(c.path), c.dir) << c.path;
    EXPECT_FALSE(same_path("C:\\ab", "C:\\abc"));
    // Equal lengths that differ only in separator against hyphen: treating both slashes alike must
    // not let a separator match other characters.
    EXPECT_FALSE(same_path("C:\\a\\b", "C:\\a-b"));
}

TEST(OutwardLinks, HelpFileBesideTheComparerElseTheBareName) {
    EXPECT_EQ(help_file_path("C:\\prog", true), "C:\\prog\\TARVIK.HLP");
    EXPECT_EQ(help_file_path("C:\\prog", false), "TARVIK.HLP");
    // With no directory the bare name is used even though the flag is true; joining would give
    // "\TARVIK.HLP", a path from the drive's root.
    EXPECT_EQ(help_file_path("", true), "TARVIK.HLP");
}

TEST(OutwardLinks, WebCommandIsExplorerWithAnHttpsAddress) {
    std::string command = web_command_line();
    EXPECT_EQ(command, std::string("explorer ") + kWebAddress);
    // Searching backwards from position 0 can match only at the very start, so 0 means the command
    // begins with this text.
    EXPECT_EQ(command.rfind("explorer https://", 0), 0u);
}

}  // namespace
}  // namespace tarvik
