// A plan's relative paths under the roots.
#include "syncing/apply_parts.h"

namespace syncing {

std::string under_root(const std::string &root, const std::string &relative) {
    const char separator = platform::path_separator();
    std::string path = root;
    // An empty root gets no separator, which keeps the result relative instead of starting at the
    // system's root.
    if (!path.empty() && path.back() != separator && path.back() != '/') path += separator;
    for (char c : relative) path += c == '/' ? separator : c;
    return path;
}

std::string parent_of(const std::string &path) {
    const size_t cut = path.find_last_of(platform::path_separator() == '/' ? "/" : "/\\");
    // A cut at 0 keeps the separator: "/a" gives "/", "/s/a" gives "/s", and "a" gives "".
    return cut == std::string::npos ? std::string() : path.substr(0, cut == 0 ? 1 : cut);
}

// Asks from the top down: for "A/B/f" first "A", then "A/B", and "f" only with last. The first
// link found is returned as a relative path, empty if none.
std::string link_on_the_way(const std::string &root, const std::string &relative, bool last,
                            std::set<std::string> *checked) {
    size_t from = 0;
    for (;;) {
        const size_t cut = relative.find('/', from);
        if (cut == std::string::npos) break;
        const std::string directory = relative.substr(0, cut);
        from = cut + 1;
        if (checked && checked->count(directory)) continue;
        if (platform::is_link(under_root(root, directory).c_str())) return directory;
        // Only directories found not to be links are remembered.
        if (checked) checked->insert(directory);
    }
    if (last && platform::is_link(under_root(root, relative).c_str())) return relative;
    return std::string();
}

}  // namespace syncing
