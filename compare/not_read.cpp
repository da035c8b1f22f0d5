#include "compare/not_read.h"

namespace compare {

bool NotRead::covers(std::string_view directory, std::string_view name) const {
    if (empty()) return false;
    // Each directory above the file, and its own, ends at a backslash.
    for (size_t end = directory.find('\\'); end != std::string_view::npos; end = directory.find('\\', end + 1))
        if (directories_.count(directory.substr(0, end + 1)) != 0) return true;
    if (files_.empty()) return false;
    std::string path(directory);
    path += name;
    return files_.count(path) != 0;
}

}  // namespace compare
