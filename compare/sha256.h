// SHA-256 (FIPS 180-4) of a text held in memory: the HTML report names its
// own script and style by their hashes in its Content-Security-Policy.
#ifndef COMPARE_SHA256_H
#define COMPARE_SHA256_H

#include <array>
#include <cstdint>
#include <string>

namespace compare {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(const std::string &bytes);

}  // namespace compare

#endif
