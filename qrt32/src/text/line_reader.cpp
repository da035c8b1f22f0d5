// Buffered text lines, and ReadLn, which reads lines from a caller's file.
#include "src/text/line_reader.h"

#include "src/engine/engine.h"

#include <cstring>

namespace {

constexpr size_t kChunk = 64 * 1024;

int32_t read_file(void *context, void *buffer, uint32_t count) {
    return platform::file_read(*static_cast<int32_t *>(context), buffer, count);
}

}  // namespace

namespace qrt {

LineReader::LineReader(ReadFn read, void *context)
    : read_(read), context_(context), block_(static_cast<uint8_t *>(alloc_zeroed(kChunk))),
      buffer_(block_ ? block_ : small_), capacity_(block_ ? kChunk : sizeof small_) {}

LineReader::LineReader(int32_t file) : LineReader(read_file, nullptr) {
    file_ = file;
    context_ = &file_;
}

LineReader::~LineReader() { release(block_); }

bool LineReader::fill() {
    if (at_end_) return false;
    int32_t got = read_(context_, buffer_, static_cast<uint32_t>(capacity_));
    if (got <= 0) {
        at_end_ = true;
        return false;
    }
    start_ = 0;
    end_ = static_cast<size_t>(got);
    return true;
}

size_t LineReader::next_piece(char *out, size_t room, bool *ends_line) {
    size_t length = 0;
    bool ended = false;
    while (length + 1 < room) {
        if (start_ == end_ && !fill()) {
            ended = true;  // the end of the input ends the line
            break;
        }
        size_t available = end_ - start_;
        size_t wanted = room - 1 - length;
        size_t take = available < wanted ? available : wanted;
        const void *feed = std::memchr(buffer_ + start_, '\n', take);
        if (feed) take = static_cast<size_t>(static_cast<const uint8_t *>(feed) - (buffer_ + start_)) + 1;
        std::memcpy(out + length, buffer_ + start_, take);
        length += take;
        start_ += take;
        if (feed) {
            ended = true;
            break;
        }
    }
    // A full piece followed directly by the end of the input ends its line too.
    if (!ended && start_ == end_ && !fill()) ended = true;
    out[length] = '\0';
    if (ends_line) *ends_line = ended;
    return length;
}

}  // namespace qrt

extern "C" {

// Reads a buffer's worth and gives back what follows the line, so that the
// file stands just after the line as if it had been read byte by byte.
int32_t ReadLn(int32_t file, char *line) {
    if (!line) return 0;
    int32_t got = platform::file_read(file, line, static_cast<uint32_t>(qrt::kLineBuffer - 1));
    if (got <= 0) {
        line[0] = '\0';
        return 0;
    }
    const void *feed = std::memchr(line, '\n', static_cast<size_t>(got));
    int32_t length = feed ? static_cast<int32_t>(static_cast<const char *>(feed) - line) + 1 : got;
    if (length < got) platform::file_seek(file, length - got, platform::Seek::Current);
    line[length] = '\0';
    return length;
}

}  // extern "C"
