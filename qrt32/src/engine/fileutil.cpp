// File utilities: existence, splitting paths, block transfers, times and
// attributes, and copies between files in 16 KiB chunks.
#include "src/engine/engine.h"

#include <cstring>

namespace {

// Wraps the platform layer's integer file handles in C entry points that keep nothing between
// calls. Appending, extracting and backing up share one shape: open the source, open or create the
// destination, pass both to copy_chunks, then close both. copy_chunks works from each handle's
// current position, so any seek has to come before it.
constexpr uint32_t kCopyBuffer = 0x4000;

// Copies from `source` to `destination` until `source` ends, a write falls
// short, or `limit` bytes have been copied.
void copy_chunks(int32_t source, int32_t destination, uint64_t limit) {
    uint8_t *buffer = static_cast<uint8_t *>(qrt::alloc_zeroed(kCopyBuffer));
    if (!buffer) return;
    while (limit > 0) {
        // The comparison is made in 64 bits before narrowing. A limit of 40,000 is copied as
        // 16,384, 16,384 and 7,232 bytes.
        uint32_t chunk = limit < kCopyBuffer ? static_cast<uint32_t>(limit) : kCopyBuffer;
        int32_t got = platform::file_read(source, buffer, chunk);
        // 0 is the end of the source and a negative answer a failed read; both end the copy.
        if (got <= 0) break;
        int32_t put = platform::file_write(destination, buffer, static_cast<uint32_t>(got));
        if (put < got) break;
        // Counts the bytes actually read, so a short read only means another pass.
        limit -= static_cast<uint32_t>(got);
    }
    qrt::release(buffer);
}

void copy_string_part(char *out, const char *from, size_t length) {
    const size_t kMax = 255;  // the out buffers hold 256 characters
    if (length > kMax) length = kMax;
    std::memcpy(out, from, length);
    out[length] = '\0';
}

}  // namespace

extern "C" {

int32_t Exists(const char *path) { return platform::file_exists(path) ? 1 : 0; }

int32_t _Exists(const char *path) { return Exists(path); }

// Measures by seeking to the end, then leaves the file at its start: the caller's earlier position
// is lost.
int32_t _fsize(int32_t file) {
    int64_t size = platform::file_seek(file, 0, platform::Seek::End);
    platform::file_seek(file, 0, platform::Seek::Begin);
    return size < 0 ? -1 : static_cast<int32_t>(size);
}

// Any of the three outputs may be null. "C:\data\base.mbf" gives "\data\", "base" and ".mbf": the
// directory keeps its last separator and the extension its dot.
int32_t QRTFileSplit(const char *path, char *dir, char *name, char *ext) {
    if (dir) dir[0] = '\0';
    if (name) name[0] = '\0';
    if (ext) ext[0] = '\0';
    if (!path) return 0;
    const char *rest = path;
    if (((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) && rest[1] == ':')
        rest += 2;  // the drive is dropped
    const char *base = rest;
    for (const char *c = rest; *c; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    // Searching from base keeps a dot in a directory name from counting. The last dot wins, so
    // "a.b.c" splits into "a.b" and ".c".
    const char *dot = std::strrchr(base, '.');
    // Without a dot, this points at the terminator: the name takes everything and the extension
    // comes out empty.
    if (!dot) dot = base + std::strlen(base);
    if (dir) copy_string_part(dir, rest, static_cast<size_t>(base - rest));
    if (name) copy_string_part(name, base, static_cast<size_t>(dot - base));
    if (ext) copy_string_part(ext, dot, std::strlen(dot));
    return 0;
}

int32_t QRTGetCurDir(char *buffer, int32_t, int32_t size) {
    return static_cast<int32_t>(platform::current_directory(buffer, static_cast<uint16_t>(size)));
}

int32_t QRTBlockRead(int32_t file, void *buffer, int32_t count, int32_t *read) {
    // Only the low 16 bits of count are used, so one call asks for at most 65,535 bytes.
    int32_t got = platform::file_read(file, buffer, static_cast<uint16_t>(count));
    if (read) *read = got;
    return got;
}

int32_t QRTBlockWrite(int32_t file, const void *buffer, int32_t count) {
    return platform::file_write(file, buffer, static_cast<uint16_t>(count));
}

int32_t QRTGetFTime(int32_t file, uint32_t *time) {
    uint16_t dos_time = 0;
    platform::file_dos_time(file, &dos_time);
    if (time) *time = dos_time;
    return 0;
}

int32_t QRTGetFAttr(int32_t file, uint32_t *attributes) {
    uint32_t value = 0;
    platform::file_attributes(file, &value);
    if (attributes) *attributes = value;
    return 0;
}

int32_t QRTDeleteFile(const char *path) {
    // A file that is already absent counts as deleted; -1 is kept for a deletion that failed.
    if (!Exists(path)) return 0;
    return platform::file_delete(path) == 0 ? 0 : -1;
}

int32_t AppendFile(const char *source, const char *destination) {
    int32_t in = platform::file_open(source, platform::OpenMode::Read);
    if (in < 0) return 0;
    int32_t out = Exists(destination) ? platform::file_open(destination, platform::OpenMode::ReadWrite)
                                      : platform::file_open(destination, platform::OpenMode::Create);
    if (out >= 0) {
        // copy_chunks writes at the current position, so this seek is what makes the copy an
        // append.
        platform::file_seek(out, 0, platform::Seek::End);
        copy_chunks(in, out, UINT64_MAX);
        platform::file_close(out);
    }
    platform::file_close(in);
    return 0;
}

int32_t ExtractFile(const char *container, const char *destination, uint32_t offset,
                    uint32_t count) {
    int32_t in = platform::file_open(container, platform::OpenMode::Read);
    if (in < 0) return 0;
    int32_t out = platform::file_open(destination, platform::OpenMode::Create);
    if (out >= 0) {
        // count is an upper limit: a source that ends sooner gives a shorter file.
        if (platform::file_seek(in, offset, platform::Seek::Begin) >= 0) copy_chunks(in, out, count);
        platform::file_close(out);
    }
    platform::file_close(in);
    return 0;
}

int32_t ExtractOrgFile(const char *container, const char *destination, uint32_t offset,
                       uint32_t count) {
    return ExtractFile(container, destination, offset, count);
}

int32_t QRTCopyFile(const char *path) {
    if (!path) return 0;
    size_t length = std::strlen(path);
    // Four characters for the suffix and one for the terminator, which the zeroed block supplies.
    // "base.mbf" needs 13 bytes and becomes "base.mbf.BAK", keeping its own extension.
    char *backup = static_cast<char *>(qrt::alloc_zeroed(length + 5));
    if (!backup) return 0;
    std::memcpy(backup, path, length);
    std::memcpy(backup + length, ".BAK", 4);
    int32_t in = platform::file_open(path, platform::OpenMode::Read);
    if (in >= 0) {
        int32_t out = platform::file_open(backup, platform::OpenMode::Create);
        if (out >= 0) {
            copy_chunks(in, out, UINT64_MAX);
            platform::file_close(out);
        }
        platform::file_close(in);
    }
    qrt::release(backup);
    return 0;
}

}  // extern "C"
