// A scratch directory tree of a test's own, made in the system's temporary
// directory and removed with everything in it when the test ends.  Every test
// that needs files on disk makes one.
#ifndef TEMP_TREE_H
#define TEMP_TREE_H

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_tree {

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

}  // namespace test_tree

#endif
