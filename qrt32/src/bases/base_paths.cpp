// Paths of bases and containers.  No length limit below what the caller's
// text holds.
#include "src/bases/base_paths.h"

#include <cstring>

namespace qrt {
namespace paths {

namespace {

// Takes paths apart into directory, name and extension, derives upper-case table names from them
// and joins file names to a directory. Both slashes separate.
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(const char *path) {
    return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
           path[1] == ':';
}

}  // namespace

std::string upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}


// C:\D.1\A.B.TXT gives C:\D.1\, A.B and .TXT: the dot is sought only after the last separator.
// C:FILE keeps C: as its directory, and null gives empty parts.
Split split(const char *path) {
    Split parts;
    if (!path) return parts;
    size_t length = std::strlen(path), base = has_drive(path) ? 2 : 0;
    for (size_t i = 0; i < length; ++i)
        if (is_separator(path[i])) base = i + 1;
    parts.directory.assign(path, base);
    std::string rest(path + base);
    size_t dot = rest.rfind('.');
    if (dot == std::string::npos) dot = rest.size();
    parts.name = rest.substr(0, dot);
    parts.ext = rest.substr(dot);
    return parts;
}

std::string base_name(const char *path) {
    std::string name = split(path).name;
    // A..TXT splits into the name A. and loses one dot here, giving A.
    if (!name.empty() && name.back() == '.') name.pop_back();
    return upper(name);
}

std::string resolve(const std::string &directory, const char *file) {
    if (!file) return directory;
    if (is_separator(file[0]) || has_drive(file)) return file;
    return directory + file;
}

}  // namespace paths
}  // namespace qrt
