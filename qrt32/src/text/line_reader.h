// Reading text lines through a buffer: one system read per buffer, not per
// byte.  A line is the bytes up to and including the next line feed, or up
// to the end of the input.
#ifndef QRT_LINE_READER_H
#define QRT_LINE_READER_H

#include <cstddef>
#include <cstdint>

namespace qrt {

// A line buffer holds a line of at most kLineBuffer - 1 bytes and its NUL.
constexpr size_t kLineBuffer = 4800;

class LineReader {
public:
    // Answers the bytes read (0 at the end), or a negative value on failure.
    using ReadFn = int32_t (*)(void *context, void *buffer, uint32_t count);
    LineReader(ReadFn read, void *context);
    explicit LineReader(int32_t file);  // reads an open file of the platform layer
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Copies the next piece of a line into out (room bytes, at least 2) and
    // terminates it: the rest of the line when it fits in room - 1 bytes,
    // else room - 1 bytes of it.  *ends_line tells whether the piece ends
    // its line (with its line feed, or at the end of the input).  Answers the
    // piece's length; 0 only at the end of the input.
    size_t next_piece(char *out, size_t room, bool *ends_line);

private:
    bool fill();  // false at the end of the input or on a failed read

    ReadFn read_;
    void *context_;
    int32_t file_ = -1;
    uint8_t *block_;    // the buffer when it could be allocated
    uint8_t small_[512];  // else this one: slower, but every line is still read
    uint8_t *buffer_;
    size_t capacity_;
    size_t start_ = 0, end_ = 0;
    bool at_end_ = false;
};

}  // namespace qrt

#endif
