// The file CRC.  The register is linear in its input, so the effect of each
// input byte at each of sixteen positions, and of the register's own low two
// bytes, can be tabled once: sixteen bytes then cost eighteen lookups.
#include "compare/crc.h"

#include "platform/platform.h"

#include <cstring>

namespace compare {

namespace {

constexpr uint32_t kPolynomial = 0x1021;
constexpr int kSlice = 16;
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

uint32_t feed_bit(uint32_t r, uint32_t bit) {
    uint32_t top = (r >> 15) & 1;
    r = (r << 1) | bit;
    return top ? r ^ kPolynomial : r;
}

struct Tables {
    // byte_at[j][v]: what byte value v at position j of a 16-byte block adds
    // to the register after the block; register_low / register_high: what the
    // register's bits 0-7 / 8-15 before the block add.
    uint32_t byte_at[kSlice][256];
    uint32_t register_low[256];
    uint32_t register_high[256];
    uint32_t step[256];  // one byte: R' = (R << 8 | b) ^ step[(R >> 8) & 0xFF]

    Tables() {
        uint8_t block[kSlice];
        for (uint32_t v = 0; v < 256; ++v) {
            for (int j = 0; j < kSlice; ++j) {
                for (uint8_t &b : block) b = 0;
                block[j] = static_cast<uint8_t>(v);
                byte_at[j][v] = crc_update_bitwise(0, block, kSlice);
            }
            for (uint8_t &b : block) b = 0;
            register_low[v] = crc_update_bitwise(v, block, kSlice);
            register_high[v] = crc_update_bitwise(v << 8, block, kSlice);
            uint8_t zero = 0;
            step[v] = crc_update_bitwise(v << 8, &zero, 1) ^ (v << 16);
        }
    }
};

const Tables &tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

uint32_t crc_update_bitwise(uint32_t crc, const uint8_t *data, size_t n) {
    for (size_t i = 0; i < n; ++i)
        for (int bit = 7; bit >= 0; --bit) crc = feed_bit(crc, (data[i] >> bit) & 1u);
    return crc;
}

uint32_t crc_update(uint32_t crc, const uint8_t *data, size_t n) {
    const Tables &t = tables();
    while (n >= kSlice) {
        uint64_t first, second;  // the block as two words; bytes taken out by shifts
        std::memcpy(&first, data, 8);
        std::memcpy(&second, data + 8, 8);
        if (!kLittleEndian) {
            first = __builtin_bswap64(first);
            second = __builtin_bswap64(second);
        }
        // Four partial sums, so that the lookups need not wait on each other.
        uint32_t a = t.register_low[crc & 0xFF] ^ t.register_high[(crc >> 8) & 0xFF], b = 0, c = 0, d = 0;
        for (int j = 0; j < 8; j += 2) {
            a ^= t.byte_at[j][(first >> (8 * j)) & 0xFF];
            b ^= t.byte_at[j + 1][(first >> (8 * j + 8)) & 0xFF];
            c ^= t.byte_at[j + 8][(second >> (8 * j)) & 0xFF];
            d ^= t.byte_at[j + 9][(second >> (8 * j + 8)) & 0xFF];
        }
        crc = (a ^ b) ^ (c ^ d);
        data += kSlice;
        n -= kSlice;
    }
    for (; n > 0; --n, ++data) crc = ((crc << 8) | *data) ^ t.step[(crc >> 8) & 0xFF];
    return crc;
}

int32_t FileCrc(const char *path, uint64_t limit, bool *complete, const std::atomic<bool> *abort) {
    if (complete) *complete = false;
    platform::QuietReader reader(path);
    if (!reader.is_open()) return 0;
    static thread_local uint8_t buffer[1 << 16];
    uint32_t crc = 0;
    bool failed = false;
    while (limit > 0) {
        if (abort && abort->load(std::memory_order_relaxed)) return 0;
        const uint32_t want = limit < sizeof buffer ? static_cast<uint32_t>(limit) : sizeof buffer;
        int32_t got = reader.read(buffer, want);
        if (got < 0) failed = true;
        if (got <= 0) break;  // the end, or a read error: the bytes read so far count
        crc = crc_update(crc, buffer, static_cast<size_t>(got));
        limit -= static_cast<uint64_t>(got);
    }
    if (complete) *complete = !failed;
    return static_cast<int32_t>(crc);
}

}  // namespace compare
