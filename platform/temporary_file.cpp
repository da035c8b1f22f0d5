// The temporary file a save writes before it replaces its target.  The same
// on every system: it is made of the file calls alone.
#include "platform/platform.h"

#include <cstdio>

namespace platform {

namespace {
constexpr int32_t kFileExists = -80;
constexpr int32_t kAccessDenied = -5;
constexpr int32_t kDiskFull = -112;
constexpr int kNames = 100;  // ".~00" to ".~99"

// A name already taken (by another save under way, or left behind by one that
// was cut short) is passed over, never overwritten.
int32_t open_temporary_beside(const std::string &target, std::string &temp) {
    int32_t last = kFileExists;
    char suffix[8];
    for (int attempt = 0; attempt < kNames; ++attempt) {
        std::snprintf(suffix, sizeof suffix, ".~%02d", attempt);
        temp = target + suffix;
        int32_t file = file_open(temp.c_str(), OpenMode::CreateNew);
        if (file != kFileExists) return file;
        last = file;
    }
    return last;
}

}  // namespace

ReplacingFile::~ReplacingFile() { discard(); }

int32_t ReplacingFile::open(const char *target) {
    discard();
    failure_ = 0;
    if (!target || !*target) return -2;  // the system's "file not found"
    // Renaming over a read-only file would succeed on POSIX; refuse as
    // Windows does.
    if (file_is_read_only(target)) return kAccessDenied;
    target_ = target;
    file_ = open_temporary_beside(target_, temp_);
    return file_ < 0 ? file_ : 0;
}

bool ReplacingFile::write(const void *bytes, uint32_t count) {
    if (file_ < 0 || failure_) return false;
    if (file_write(file_, bytes, count) == static_cast<int32_t>(count)) return true;
    write_failed();
    return false;
}

void ReplacingFile::write_failed() {
    if (!failure_) failure_ = kDiskFull;
}

int32_t ReplacingFile::commit() {
    if (file_ < 0) return -2;
    file_close(file_);
    file_ = -1;
    int32_t result = failure_ ? failure_ : file_rename_replace(temp_.c_str(), target_.c_str());
    if (result != 0) file_delete(temp_.c_str());
    temp_.clear();
    return result;
}

void ReplacingFile::discard() {
    if (file_ < 0) return;
    file_close(file_);
    file_ = -1;
    file_delete(temp_.c_str());
    temp_.clear();
}

}  // namespace platform
