// What ReplacingFile does the same on every system; the rest is in
// replacing_file_posix.cpp and replacing_file_win32.cpp.
#include "platform/platform.h"

namespace platform {

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::start_over(const char *target) {
    discard();
    failure_ = 0;
    replaces_ = false;
    attributes_ = 0;
    attributes_taken_ = false;
    return target && *target;
}

bool ReplacingFile::write(const void *bytes, uint32_t count) {
    if (file_ < 0 || failure_) return false;
    if (file_write(file_, bytes, count) == static_cast<int32_t>(count)) return true;
    write_failed();
    return false;
}

}  // namespace platform
