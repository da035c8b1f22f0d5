// The 6-byte real type of Pascal compilers, to and from text.
#include "qrtpas.h"
#include "numtext.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kFractionLimit = uint64_t{1} << kFractionBits;
constexpr int kMaxExponent = 255;

struct Real6 {
    uint8_t bytes[6];
};

double to_double(const Real6 &real) {
    int exponent = real.bytes[0];
    if (exponent == 0) return 0.0;
    uint64_t word = 0;
    for (int i = 5; i >= 1; --i) word = (word << 8) | real.bytes[i];
    bool negative = (word >> kFractionBits) & 1;
    uint64_t fraction = word & (kFractionLimit - 1);
    // Exact: a double's 52-bit fraction holds the 39 bits.
    double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -kFractionBits),
                                  exponent - kBias);
    return negative ? -magnitude : magnitude;
}

Real6 pack(bool negative, int exponent, uint64_t fraction) {
    uint64_t word = fraction | (static_cast<uint64_t>(negative) << kFractionBits);
    Real6 real;
    real.bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i, word >>= 8) real.bytes[i] = static_cast<uint8_t>(word);
    return real;
}

// The nearest 6-byte real; *fits is false when the value had to be held at
// the largest magnitude or dropped to 0.0.
Real6 from_double(double value, bool *fits) {
    *fits = true;
    if (value == 0.0) return Real6{};
    if (std::isnan(value)) {
        *fits = false;
        return Real6{};
    }
    bool negative = std::signbit(value);
    int exponent = kMaxExponent + 1;  // infinity: beyond every exponent
    uint64_t fraction = 0;
    if (!std::isinf(value)) {
        int binary;
        double mantissa = std::frexp(std::fabs(value), &binary);  // in [0.5, 1)
        // 1.f = 2 * mantissa, so the biased exponent is binary - 1 + 129.
        exponent = binary - 1 + kBias;
        fraction = static_cast<uint64_t>(
            std::llround(std::ldexp(2.0 * mantissa - 1.0, kFractionBits)));
        if (fraction == kFractionLimit) {  // rounded up to the next power of two
            fraction = 0;
            ++exponent;
        }
    }
    if (exponent > kMaxExponent) {
        *fits = false;
        return pack(negative, kMaxExponent, kFractionLimit - 1);
    }
    if (exponent < 1) {
        *fits = false;
        return Real6{};
    }
    return pack(negative, exponent, fraction);
}

Real6 load(const void *real) {
    Real6 value;
    std::memcpy(value.bytes, real, sizeof value.bytes);
    return value;
}

}  // namespace

extern "C" {

int32_t PasRealToStrN(const void *real, char *text, int32_t size) {
    if (!real || !text) return -1;
    size_t room = size > 0 ? static_cast<size_t>(size) : 0;
    return static_cast<int32_t>(numtext::format_real(to_double(load(real)), text, room));
}

int32_t PasRealToStr(const void *real, char *text) {
    if (!real || !text) return -1;
    PasRealToStrN(real, text, QRTPAS_TEXT_SIZE);
    return 0;
}

int32_t PasStrToReal(void *real, const char *text) {
    if (!real || !text) return -1;
    bool fits;
    Real6 value = from_double(numtext::read_real(text), &fits);
    std::memcpy(real, value.bytes, sizeof value.bytes);
    return fits ? 0 : 1;
}

}  // extern "C"
