// The temporary file a save writes before it replaces its target.  The same
// on every system: it is made of the file calls alone.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

namespace {
constexpr int32_t kFileExists = -80;
constexpr int kNames = 100;  // ".~00" to ".~99"
}  // namespace

// A name already taken (by another save under way, or left behind by one that
// was cut short) is passed over, never overwritten.
int32_t open_temporary_beside(const char *target, char *temp, size_t temp_size) {
    int32_t last = kFileExists;
    for (int attempt = 0; attempt < kNames; ++attempt) {
        std::snprintf(temp, temp_size, "%s.~%02d", target, attempt);
        int32_t file = file_open(temp, OpenMode::CreateNew);
        if (file != kFileExists) return file;
        last = file;
    }
    return last;
}

}  // namespace platform
