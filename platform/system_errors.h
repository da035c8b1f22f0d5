// errno in the Windows error numbering, so that results agree across
// systems: private to the POSIX files of the platform layer.
#ifndef PLATFORM_SYSTEM_ERRORS_H
#define PLATFORM_SYSTEM_ERRORS_H

#include <cstdint>

namespace platform {

int32_t windows_error(int err);

}  // namespace platform

#endif
