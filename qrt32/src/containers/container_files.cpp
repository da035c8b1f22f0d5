// The byte copies the container operations make between files.
#include "src/containers/container.h"

#include <cstring>

namespace qrt {
namespace container {

namespace {
constexpr uint32_t kCopyBuffer = 0x4000;
}  // namespace

// Copied bytes land at the current position of `out`, so a caller may write a header first and
// have the file follow it. An empty source still counts as copied, because copy_range then has
// nothing to move.
bool copy_file_into(const char *source, int32_t out) {
    int32_t in = platform::file_open(source, platform::OpenMode::Read);
    if (in < 0) return false;
    int64_t length = platform::file_seek(in, 0, platform::Seek::End);
    bool copied = length >= 0 && copy_range(in, 0, static_cast<uint64_t>(length), out);
    platform::file_close(in);
    return copied;
}

// A count of 40000 goes out as chunks of 16384, 16384 and 7232 bytes. Chunks written before a
// failure stay in `out`, so the caller has to discard that file when this answers false.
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
