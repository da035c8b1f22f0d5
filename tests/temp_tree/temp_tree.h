// Scratch directories for the tests, under the system's temporary directory.
// Every test that needs files on disk takes one of these: a TempTree of its
// own, or a fresh directory for a GUI scenario.
#ifndef TEMP_TREE_H
#define TEMP_TREE_H

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_tree {

// A directory tree of a test's own, with a name no other test has, removed
// with everything in it when the test ends.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    const std::filesystem::path &root() const { return root_; }
    // The root as the walk takes it, in the system's own form.
    std::string root_text() const { return root_.string(); }

    // Paths are relative to the root, with "/" between the parts.
    void file(const std::string &relative, const std::string &bytes);
    // A file of the given size made without writing it (sparse where the
    // file system allows).
    void sized_file(const std::string &relative, uint64_t size);
    void dir(const std::string &relative);

private:
    std::filesystem::path root_;
};

// The directory relative (say "tarvik-gui/scan") under the temporary
// directory, emptied if it was there and made anew; "" when it cannot be
// made.  It stays after the test, for a look at what a failed scenario left,
// and because the program under test may still hold its files open.
std::string fresh_directory(const std::filesystem::path &relative);

}  // namespace test_tree

#endif
