#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace qrt_test {

std::string make_temp_dir() {
    std::random_device seed;
    std::mt19937 gen(seed());
    for (;;) {
        fs::path dir = fs::temp_directory_path() / ("qrt-test-" + std::to_string(gen()));
        if (fs::create_directory(dir)) return dir.string();
    }
}

void remove_tree(const std::string &dir) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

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
