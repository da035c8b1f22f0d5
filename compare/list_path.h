// Paths in the form the comparer's lists and filters keep them: upper case,
// backslashes, split into drive, directory, name and extension.
#ifndef COMPARE_LIST_PATH_H
#define COMPARE_LIST_PATH_H

#include <string>
#include <string_view>

namespace compare {

// The text with its letters a to z in upper case (other bytes as they are).
std::string upper_case(std::string text);
void make_upper_case(std::string &text);

// The parts of a path in list form (upper case, backslashes): the drive
// ("C:" or ""), the directory after it up to and including the last
// backslash, the name up to the last dot, and the extension from it.
struct PathParts {
    std::string drive, directory, name, extension;
};
PathParts split_list_path(const std::string &list_path);
// The same parts as views into the path, for splitting without copies.
struct PathPartViews {
    std::string_view drive, directory, name, extension;
};
PathPartViews split_list_path_views(std::string_view list_path);
// The same where the file's name is known to begin at name_start (a name
// that may hold a backslash): the directory is what stands before it.
PathPartViews split_list_path_views(std::string_view list_path, size_t name_start);

}  // namespace compare

#endif
