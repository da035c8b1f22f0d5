// The comparer's own file, as the loader found it: installing copies the
// libraries from its directory and the help file is looked for there.
#include "module_path.h"

#include <windows.h>

#include "logic/outward_links.h"
#include "module_state.h"

namespace tarvik {

std::string module_directory() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module().instance, path, sizeof path);
    // A length of the whole buffer means the path was cut short.
    if (length == 0 || length >= sizeof path) return std::string();
    return directory_of(std::string(path, length));
}

}  // namespace tarvik
