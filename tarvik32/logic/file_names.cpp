#include "logic/file_names.h"

namespace tarvik {

namespace {

// Where the file name begins: after the last separator or a drive's colon.
size_t name_start(const std::string &path) {
    const size_t last = path.find_last_of("\\/:");
    return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

std::string with_pattern_extension(const std::string &path, const std::string &pattern) {
    const size_t dot = pattern.find_last_of('.');
    if (dot == std::string::npos || pattern.find_first_of("\\/:", dot) != std::string::npos) return path;
    const std::string extension = pattern.substr(dot);
    if (extension.size() < 2 || extension.find_first_of("*?") != std::string::npos) return path;
    const size_t start = name_start(path);
    if (start == path.size()) return path;  // no name to add to
    if (path.find('.', start) != std::string::npos) return path;
    return path + extension;
}

std::string folder_of(const std::string &path) {
    const size_t start = name_start(path);
    if (start == 0) return "";
    std::string folder = path.substr(0, start);
    // A root keeps its separator ("C:\", "\"); any other folder loses it.
    const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':');
    if (!root && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace tarvik
