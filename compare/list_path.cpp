// Splitting list-form paths.
#include "compare/list_path.h"

namespace compare {

namespace {

// A drive letter of either case counts, so a path not yet in upper case splits the same way.
bool has_drive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string upper_case(std::string text) {
    make_upper_case(text);
    return text;
}

void make_upper_case(std::string &text) {
    // Without a branch, so that the compiler may do many letters at a time:
    // every scanned path goes through here.
    for (char &c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The subtraction wraps within eight bits, so one comparison tests both ends of the range:
        // 'c' gives 2 and becomes 'C', while '[' gives 250 and stays.
        c = static_cast<char>(u - (static_cast<unsigned char>(u - 'a') < 26 ? 'a' - 'A' : 0));
    }
}

PathPartViews split_list_path_views(std::string_view rest) {
    const size_t slash = rest.find_last_of('\\');
    return split_list_path_views(rest, slash == std::string_view::npos ? 0 : slash + 1);
}

PathPartViews split_list_path_views(std::string_view rest, size_t name_start) {
    PathPartViews parts;
    if (name_start > rest.size()) name_start = rest.size();
    if (has_drive(rest)) {
        parts.drive = rest.substr(0, 2);
        rest.remove_prefix(2);
        name_start = name_start < 2 ? 0 : name_start - 2;
    }
    const size_t base = name_start;
    parts.directory = rest.substr(0, base);
    std::string_view file = rest.substr(base);
    // Searching only the file's part keeps a dot in a directory from starting an extension. For
    // .PROFILE the name is empty and the extension is the whole.
    size_t dot = file.find_last_of('.');
    parts.name = dot == std::string_view::npos ? file : file.substr(0, dot);
    parts.extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
    return parts;
}

PathParts split_list_path(const std::string &list_path) {
    PathPartViews views = split_list_path_views(list_path);
    return {std::string(views.drive), std::string(views.directory), std::string(views.name),
            std::string(views.extension)};
}

}  // namespace compare
