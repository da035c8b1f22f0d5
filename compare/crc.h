// The CRC of a file's contents: the CRC-16 polynomial 0x1021 fed most
// significant bit first into a 32-bit register, without a final flush, so
// that the low 16 bits hold the remainder and the high 16 bits the bits
// shifted out.  "abc" gives 0x671EE4, "123456789" 0x6416BEEF, nothing 0.
#ifndef COMPARE_CRC_H
#define COMPARE_CRC_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace compare {

// The register after feeding `n` bytes into `crc`, sixteen bytes at a time.
uint32_t crc_update(uint32_t crc, const uint8_t *data, size_t n);

// The same, one bit at a time: the definition the fast form is checked against.
uint32_t crc_update_bitwise(uint32_t crc, const uint8_t *data, size_t n);

// The CRC of a file's bytes (read in binary), stored as a signed value; 0 when
// the file cannot be opened.  Reading leaves the file's times as they were.
// At most `limit` bytes are read: the CRC is of the file as it was listed, so
// a file that another program keeps appending to cannot hold the reader.
// `complete`, when given, tells whether every byte wanted could be read
// (false: not opened, not a regular file, a read error, or aborted).
// When abort is raised the reading stops before its next read and the answer
// is 0, as for a CRC not computed: a large file does not hold up an abort.
int32_t FileCrc(const char *path, uint64_t limit = UINT64_MAX, bool *complete = nullptr,
                const std::atomic<bool> *abort = nullptr);

}  // namespace compare

#endif
