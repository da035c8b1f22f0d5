/*
 * Makes directories under the system's temporary directory for tests to fill. A TempTree claims an
 * unused name on construction, resolves its relative paths against that root, and deletes the tree
 * on destruction. fresh_directory instead reuses a fixed name, reports failure as an empty string
 * and leaves its directory behind.
 */
#include "temp_tree.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace test_tree {

TempTree::TempTree() {
    std::random_device seed;
    std::mt19937_64 gen(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tarvik-test-" + std::to_string(gen() % 1000000000));
        // False means the name is already taken, so another is drawn; other errors throw.
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no scratch directory could be made");
}

TempTree::~TempTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void TempTree::file(const std::string &relative, const std::string &bytes) {
    fs::path path = root_ / fs::path(relative).make_preferred();
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void TempTree::sized_file(const std::string &relative, uint64_t size) {
    file(relative, "");
    fs::resize_file(root_ / fs::path(relative).make_preferred(), size);
}

void TempTree::dir(const std::string &relative) {
    fs::create_directories(root_ / fs::path(relative).make_preferred());
}

std::string fresh_directory(const fs::path &relative) {
    std::error_code error;
    fs::path directory = fs::temp_directory_path(error) / relative;
    // Without this return, remove_all could run on a path relative to the current directory.
    if (error) return "";
    fs::remove_all(directory, error);
    fs::create_directories(directory, error);
    return error ? "" : directory.make_preferred().string();
}

}  // namespace test_tree
