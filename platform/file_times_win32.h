// Times in the system's FILETIME form: private to the Windows files of the
// platform layer.
#ifndef PLATFORM_FILE_TIMES_WIN32_H
#define PLATFORM_FILE_TIMES_WIN32_H

#include <windows.h>

#include <cstdint>

namespace platform {

// Seconds since 1970 UTC as 100-nanosecond intervals since 1601.
FILETIME file_time_of(int64_t unix_time);

}  // namespace platform

#endif
