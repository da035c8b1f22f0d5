// Text written through a buffer into a file: straight into the file
// (truncated when opened), or into a temporary file beside it that replaces
// the file only when every byte was written.
#ifndef QRT_TEXT_WRITER_H
#define QRT_TEXT_WRITER_H

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrt {

class TextWriter {
public:
    enum class Mode { Truncate, Replace };
    TextWriter() = default;
    ~TextWriter();  // an uncommitted Replace leaves the file as it was
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    // Answers 0, or the negated open error.
    int32_t open(const char *path, Mode mode);
    bool is_open() const { return file() >= 0; }
    void write(const char *bytes, size_t count);
    // Writes what is buffered and closes; a Replace then puts the file in
    // place.  Answers 0, TB_ERR_DISK_FULL when a write fell short, or the
    // cause of a failed replacement.
    int32_t commit();

private:
    bool flush();
    int32_t file() const { return mode_ == Mode::Replace ? replacing_.file() : file_; }

    int32_t file_ = -1;  // Truncate
    platform::ReplacingFile replacing_;
    Mode mode_ = Mode::Truncate;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace qrt

#endif
