// The user's home directory on Windows: the profile folder.
#include "platform/platform.h"

#include <windows.h>

namespace platform {

std::string home_directory() {
    char buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("USERPROFILE", buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return std::string();
    return full_path(std::string(buffer, length));
}

}  // namespace platform
