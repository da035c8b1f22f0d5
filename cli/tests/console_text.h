// What the program wrote, as its tests read it back: a file's bytes, and a
// console's text as lines.
#ifndef CLI_TESTS_CONSOLE_TEXT_H
#define CLI_TESTS_CONSOLE_TEXT_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace console_text {

using Lines = std::vector<std::string>;

inline std::string file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A console's text, its line ends as LF whatever the system wrote.
inline Lines lines_of(const std::string &text) {
    Lines lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace console_text

#endif
