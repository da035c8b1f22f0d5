// The user's home directory on POSIX systems.
#include "platform/platform.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

// $HOME as the shell has it; the password database when it is unset or empty.
std::string home_directory() {
    const char *home = std::getenv("HOME");
    if (home && *home) return full_path(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        !*found->pw_dir)
        return std::string();
    return full_path(found->pw_dir);
}

}  // namespace platform
