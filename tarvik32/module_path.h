#ifndef TARVIK32_MODULE_PATH_H
#define TARVIK32_MODULE_PATH_H

#include <string>

namespace tarvik {

// The directory the comparer library was loaded from (no trailing
// backslash); empty when the system cannot tell or the path is too long.
std::string module_directory();

}  // namespace tarvik

#endif
