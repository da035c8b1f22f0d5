/*
 * Writes and reads whole files in binary mode, so that the bytes a test compares are not changed
 * by newline translation.
 */
#include "test_support.h"

#include <fstream>
#include <sstream>

namespace qrt_test {

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace qrt_test
