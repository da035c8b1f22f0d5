// Little-endian numbers and texts into a checksummed file of our own (the
// list file, the copy's plan file): gathered in blocks, each block added to
// the running CRC-32 before it goes out, the CRC written last.
#ifndef COMPARE_BYTE_ENCODER_H
#define COMPARE_BYTE_ENCODER_H

#include "compare/list_file.h"
#include "compare/report.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace compare {

// `Writer` takes each block by add(const std::string &): a ReportWriter for
// a file, or anything that only wants the checksum.
template <typename Writer>
class BasicEncoder {
public:
    explicit BasicEncoder(Writer &writer) : writer_(writer) {}
    void u8(uint32_t v) { block_ += static_cast<char>(v & 0xFF); }
    void u16(uint32_t v) { for (int i = 0; i < 2; ++i) u8(v >> (8 * i)); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) u8(v >> (8 * i)); }
    void u64(uint64_t v) { for (int i = 0; i < 8; ++i) u8(static_cast<uint32_t>(v >> (8 * i))); }
    void bytes(const void *data, size_t n) { block_.append(static_cast<const char *>(data), n); }
    void text8(std::string_view text) {
        u8(static_cast<uint32_t>(text.size()));
        bytes(text.data(), text.size());
    }
    void text16(std::string_view text) {
        u16(static_cast<uint32_t>(text.size()));
        bytes(text.data(), text.size());
    }
    void flush_if_full() {
        if (block_.size() >= kBlock) flush();
    }
    // The checksum of everything before it, then the rest out.
    void finish() {
        crc_ = crc32_update(crc_, block_.data(), block_.size());
        const uint32_t crc = crc_;
        writer_.add(block_);
        block_.clear();
        u32(crc);
        writer_.add(block_);
        block_.clear();
    }
    // The CRC-32 of everything so far (all of it handed to the writer).
    uint32_t checksum() {
        flush();
        return crc_;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;
    void flush() {
        crc_ = crc32_update(crc_, block_.data(), block_.size());
        writer_.add(block_);
        block_.clear();
    }
    Writer &writer_;
    std::string block_;
    uint32_t crc_ = 0;
};

using Encoder = BasicEncoder<ReportWriter>;

}  // namespace compare

#endif
