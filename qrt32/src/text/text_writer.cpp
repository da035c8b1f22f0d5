#include "src/text/text_writer.h"

#include "src/engine/engine.h"

#include <cstring>

namespace {
constexpr size_t kFlushAt = 64 * 1024;
}

namespace qrt {

TextWriter::~TextWriter() {
    if (file_ < 0) return;
    platform::file_close(file_);
    if (mode_ == Mode::Replace) platform::file_delete(temp_.c_str());
}

int32_t TextWriter::open(const char *path, Mode mode) {
    mode_ = mode;
    target_ = path;
    if (mode == Mode::Truncate) {
        file_ = platform::file_open(path, platform::OpenMode::Create);
    } else {
        if (platform::file_is_read_only(path)) return -5;  // access denied, as the system says it
        temp_.assign(target_.size() + 8, '\0');
        file_ = platform::open_temporary_beside(path, &temp_[0], temp_.size());
        temp_.resize(std::strlen(temp_.c_str()));
    }
    buffer_.reserve(kFlushAt + 16 * 1024);
    return file_ < 0 ? file_ : TB_OK;
}

bool TextWriter::flush() {
    if (buffer_.empty() || failed_) {
        buffer_.clear();
        return !failed_;
    }
    int32_t put = platform::file_write(file_, buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    failed_ = put < 0 || static_cast<size_t>(put) != buffer_.size();
    buffer_.clear();
    return !failed_;
}

void TextWriter::write(const char *bytes, size_t count) {
    if (file_ < 0 || failed_) return;
    buffer_.append(bytes, count);
    if (buffer_.size() >= kFlushAt) flush();
}

int32_t TextWriter::commit() {
    if (file_ < 0) return TB_ERR_NO_FILE;
    bool written = flush();
    platform::file_close(file_);
    file_ = -1;
    if (mode_ == Mode::Truncate) return written ? TB_OK : TB_ERR_DISK_FULL;
    int32_t result = written ? platform::file_rename_replace(temp_.c_str(), target_.c_str())
                             : TB_ERR_DISK_FULL;
    if (result != TB_OK) platform::file_delete(temp_.c_str());
    return result;
}

}  // namespace qrt
