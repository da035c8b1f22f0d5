// Writing files without losing the previous one, and the byte copies the
// container operations make between files.
#include "src/containers/container.h"

#include <cstring>

namespace qrt {
namespace container {

namespace {
constexpr uint32_t kCopyBuffer = 0x4000;
constexpr int32_t kAccessDenied = -5;
}  // namespace

ReplacingFile::~ReplacingFile() {
    if (file_ >= 0) platform::file_close(file_);
    if (temp_) platform::file_delete(temp_);
    release(temp_);
    release(target_);
}

int32_t ReplacingFile::open(const char *target) {
    if (!target || !*target) return -2;  // the system's "file not found"
    // Renaming over a read-only file would succeed on POSIX; refuse as
    // Windows does.
    if (platform::file_is_read_only(target)) return kAccessDenied;
    size_t temp_size = std::strlen(target) + 8;
    target_ = copy_string(target);
    char *temp = static_cast<char *>(alloc_zeroed(temp_size));
    if (!target_ || !temp) {
        release(temp);
        return TB_ERR_NO_MEMORY;
    }
    file_ = platform::open_temporary_beside(target, temp, temp_size);
    if (file_ < 0) {
        release(temp);
        return file_;
    }
    temp_ = temp;
    return TB_OK;
}

int32_t ReplacingFile::commit() {
    if (file_ < 0 || !temp_) return TB_ERR_NOT_FOUND;
    platform::file_close(file_);
    file_ = -1;
    int32_t result = platform::file_rename_replace(temp_, target_);
    if (result == TB_OK) {
        release(temp_);
        temp_ = nullptr;
    }
    return result;
}

bool copy_file_into(const char *source, int32_t out) {
    int32_t in = platform::file_open(source, platform::OpenMode::Read);
    if (in < 0) return false;
    int64_t length = platform::file_seek(in, 0, platform::Seek::End);
    bool copied = length >= 0 && copy_range(in, 0, static_cast<uint64_t>(length), out);
    platform::file_close(in);
    return copied;
}

bool copy_range(int32_t in, uint64_t offset, uint64_t count, int32_t out) {
    if (platform::file_seek(in, static_cast<int64_t>(offset), platform::Seek::Begin) < 0) return false;
    Scratch<uint8_t> buffer(kCopyBuffer);
    if (!buffer) return false;
    while (count > 0) {
        uint32_t chunk = count < kCopyBuffer ? static_cast<uint32_t>(count) : kCopyBuffer;
        if (platform::file_read(in, buffer.get(), chunk) != static_cast<int32_t>(chunk)) return false;
        if (platform::file_write(out, buffer.get(), chunk) != static_cast<int32_t>(chunk)) return false;
        count -= chunk;
    }
    return true;
}

}  // namespace container
}  // namespace qrt
