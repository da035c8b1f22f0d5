/*
 * Gathers text in memory and passes it on in large blocks. open picks the target, write appends
 * and flushes once kFlushAt is reached, and commit flushes the rest and finishes the file. The
 * first failed or short write sets failed_; from then on bytes are dropped and commit works from
 * that failure.
 */
#include "src/text/text_writer.h"

#include "src/engine/engine.h"

namespace {
constexpr size_t kFlushAt = 64 * 1024;
}

namespace qrt {

TextWriter::~TextWriter() {
    if (file_ >= 0) platform::file_close(file_);
}

int32_t TextWriter::open(const char *path, Mode mode) {
    mode_ = mode;
    int32_t result = TB_OK;
    if (mode == Mode::Truncate) {
        file_ = platform::file_open(path, platform::OpenMode::Create);
        if (file_ < 0) result = file_;
    } else {
        result = save_answer(replacing_.open(path));
    }
    // The extra 16 KB lets the piece that crosses kFlushAt be appended without regrowing the
    // buffer, unless that piece is longer.
    buffer_.reserve(kFlushAt + 16 * 1024);
    return result;
}

bool TextWriter::flush() {
    if (buffer_.empty() || failed_) {
        buffer_.clear();
        return !failed_;
    }
    int32_t put = platform::file_write(file(), buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    failed_ = put < 0 || static_cast<size_t>(put) != buffer_.size();
    if (failed_ && mode_ == Mode::Replace) replacing_.write_failed();
    buffer_.clear();
    return !failed_;
}

void TextWriter::write(const char *bytes, size_t count) {
    if (file() < 0 || failed_) return;
    buffer_.append(bytes, count);
    if (buffer_.size() >= kFlushAt) flush();
}

int32_t TextWriter::commit() {
    if (file() < 0) return TB_ERR_NO_FILE;
    bool written = flush();
    if (mode_ == Mode::Replace) return finish_save(replacing_, written ? TB_OK : TB_ERR_DISK_FULL);
    platform::file_close(file_);
    file_ = -1;
    return written ? TB_OK : TB_ERR_DISK_FULL;
}

}  // namespace qrt
