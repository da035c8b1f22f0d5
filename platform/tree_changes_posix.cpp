// Directories, moves and links on POSIX systems: what a copy from one tree
// into another needs beyond reading and replacing files.
#include "platform/platform.h"

#include <climits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool is_link(const char *path) {
    struct stat st;
    return path && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

bool same_file(const char *a, const char *b) {
    struct stat first, second;
    if (!a || !b || ::stat(a, &first) != 0 || ::stat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

uint32_t longest_name(const char *directory) {
    const long limit = ::pathconf(directory && *directory ? directory : ".", _PC_NAME_MAX);
    return limit > 0 && limit < 65536 ? static_cast<uint32_t>(limit) : 255;
}

}  // namespace platform
