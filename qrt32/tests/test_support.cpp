/*
 * Moves whole files between disk and strings in binary mode, so that line ends and zero bytes
 * survive unchanged, and lists directories for exact comparison.
 */
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qrt_test {

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> sorted_names(const std::string &directory) {
    std::vector<std::string> found;
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(directory))
        found.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets tests compare against a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace qrt_test
