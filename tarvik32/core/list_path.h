// Paths in the form the comparer's lists and filters keep them: upper case,
// backslashes, split into drive, directory, name and extension.
#ifndef TARVIK_LIST_PATH_H
#define TARVIK_LIST_PATH_H

#include <string>

namespace tarvik {

// The text with its letters a to z in upper case (other bytes as they are).
std::string upper_case(std::string text);

// The parts of a path in list form (upper case, backslashes): the drive
// ("C:" or ""), the directory after it up to and including the last
// backslash, the name up to the last dot, and the extension from it.
struct PathParts {
    std::string drive, directory, name, extension;
};
PathParts split_list_path(const std::string &list_path);

}  // namespace tarvik

#endif
