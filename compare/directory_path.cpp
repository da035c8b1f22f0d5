// Tidying a directory path before it is scanned.
#include "compare/directory_path.h"

#include <vector>

#include "platform/platform.h"

namespace compare {

namespace {

bool is_separator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

// What no tidying may touch: a drive ("C:") or the two separators that
// begin a network path; nothing on POSIX.
std::string untouched_prefix(const std::string &path, PathStyle style) {
    // The size test comes first because both tests below read path[0] and path[1].
    if (style == PathStyle::Posix || path.size() < 2) return "";
    const bool drive = path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool network = is_separator(path[0], style) && is_separator(path[1], style);
    return drive || network ? path.substr(0, 2) : "";
}

}  // namespace

std::string tidy_directory_path(const std::string &path, PathStyle style) {
    const char separator = style == PathStyle::Windows ? '\\' : '/';
    const std::string prefix = untouched_prefix(path, style);
    // A prefix of two characters is a drive exactly when its second one is a colon; otherwise it
    // is the network pair.
    const bool network = prefix.size() == 2 && prefix[1] != ':';
    // The separator right after a drive decides between "C:\a" and "C:a", which name different
    // directories, so it is remembered here and put back only where it was typed.
    const bool rooted = !network && path.size() > prefix.size() && is_separator(path[prefix.size()], style);

    std::vector<std::string> parts;
    bool had_dot = false;
    for (size_t i = prefix.size(); i < path.size();) {
        size_t end = i;
        while (end < path.size() && !is_separator(path[end], style)) ++end;
        const std::string part = path.substr(i, end - i);
        if (part == ".") had_dot = true;
        else if (!part.empty()) parts.push_back(part);
        // Steps over the separator. In "a//b" the next part is then empty and gets dropped, which
        // is how runs shrink to one.
        i = end + 1;
    }

    // The network pair is written anew as backslashes, so "//srv/share/" becomes "\\srv\share".
    std::string out = network ? std::string(2, separator) : prefix;
    if (rooted) out += separator;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out += separator;
        out += parts[k];
    }
    // Only a path with nothing else left needs the dot: "./a" gives "a", and an empty path stays
    // empty.
    if (out.empty() && had_dot) out = ".";  // "./" is the current directory
    return out;
}

PathStyle native_path_style() {
    return platform::path_separator() == '\\' ? PathStyle::Windows : PathStyle::Posix;
}

}  // namespace compare
