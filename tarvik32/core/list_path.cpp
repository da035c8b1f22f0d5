// Splitting list-form paths.
#include "core/list_path.h"

namespace tarvik {

namespace {

bool has_drive(const std::string &path) {
    // The length is tested before the two characters are read, so an empty or one-letter path has
    // no drive.
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string upper_case(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

PathParts split_list_path(const std::string &list_path) {
    PathParts parts;
    std::string rest = list_path;
    if (has_drive(rest)) {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    // For "C:\DIR\A.TXT" the rest is "\DIR\A.TXT" with its last backslash at 4, so base is 5 and
    // the directory "\DIR\".
    size_t slash = rest.find_last_of('\\');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = rest.substr(0, base);
    std::string file = rest.substr(base);
    // Searched in the file part alone, so a dot in a directory name does not count.
    size_t dot = file.find_last_of('.');
    parts.name = dot == std::string::npos ? file : file.substr(0, dot);
    parts.extension = dot == std::string::npos ? "" : file.substr(dot);
    return parts;
}

}  // namespace tarvik
