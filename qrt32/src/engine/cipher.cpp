// The text cipher: texts of up to 31 printable characters enciphered as 32
// printable characters, under a seed taken from the process and the clock.
// Cipher texts are read back only by this engine.
#include "src/engine/engine.h"

#include <cstring>
#include <ctime>

namespace {

constexpr size_t kPlainMax = 31;    // characters a cipher text carries
constexpr size_t kCipherSize = 32;  // the seed character, then kPlainMax enciphered ones
constexpr int kFirst = 33;          // the printable characters: 33 to 126
constexpr int kLast = 126;
constexpr int kSpan = kLast - kFirst + 1;  // 94
constexpr char kPad = '\\';         // fills a plain text up to kPlainMax

bool printable(char c) {
    int code = static_cast<unsigned char>(c);
    return code >= kFirst && code <= kLast;
}

// ---- The generator ------------------------------------------------------------
// A subtractive lag generator whose values pass through a shuffle table fed by
// a linear congruential sequence; draws are 23-bit values.  Its constants are
// this engine's own; enciphering and deciphering share them.

constexpr uint32_t kSeedTable[32] = {
    0x9E3779B9, 0x7F4A7C15, 0xF39CC060, 0x5CEDC834, 0x2FE12A6B, 0xB5D3A1C7, 0x6A09E667,
    0xBB67AE85, 0x3C6EF372, 0xA54FF53A, 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19,
    0xCBBB9D5D, 0x629A292A, 0x9159015A, 0x152FECD8, 0x67332667, 0x8EB44A87, 0xDB0C2E0D,
    0x47B5481D, 0xAE5F9155, 0xCF6C85D3, 0x2D8F1A7B, 0x84CAA73B, 0x3070DD17, 0xF70E5939,
    0xFFC00B31, 0x68581511, 0x64F98FA7, 0xBEFA4FA4,
};
constexpr uint32_t kMultiplier = 1664525u;
constexpr uint32_t kAddend = 1013904223u;
constexpr int kLagLong = 55;
constexpr int kLagShort = 24;
// Rows chosen by bits 2 to 5 of the lag value; mask j applies to the picked
// entry turned left by 8 * j bits.
constexpr uint32_t kMasks[16][4] = {
    {0x5A3C96E1, 0xA5C3691E, 0x0F0FF0F0, 0xF0F00F0F},
    {0x3C5AE196, 0xC3A51E69, 0x33CCCC33, 0xCC3333CC},
    {0x96E15A3C, 0x691EA5C3, 0x55AAAA55, 0xAA5555AA},
    {0xE1963C5A, 0x1E69C3A5, 0x0FF00FF0, 0xF00FF00F},
    {0x6C93B44B, 0x936C4BB4, 0x3333CCCC, 0xCCCC3333},
    {0xB44B6C93, 0x4BB4936C, 0x5555AAAA, 0xAAAA5555},
    {0x93C66C39, 0x6C3993C6, 0x00FFFF00, 0xFF0000FF},
    {0xC6933996, 0x39966C69, 0x0F0F0F0F, 0xF0F0F0F0},
    {0x2DD2B44B, 0xD22D4BB4, 0x3C3CC3C3, 0xC3C33C3C},
    {0x4BB42DD2, 0xB44BD22D, 0x5A5AA5A5, 0xA5A55A5A},
    {0x78871EE1, 0x8778E11E, 0x69696969, 0x96969696},
    {0x1EE17887, 0xE11E8778, 0x3CC33CC3, 0xC33CC33C},
    {0xA55A5AA5, 0x5AA5A55A, 0x0FF0F00F, 0xF00F0FF0},
    {0x5AA5A55A, 0xA55A5AA5, 0x33CC33CC, 0xCC33CC33},
    {0xC33C3CC3, 0x3CC3C33C, 0x55AA55AA, 0xAA55AA55},
    {0x3CC3C33C, 0xC33C3CC3, 0x00FF00FF, 0xFF00FF00},
};

uint32_t rotate_left(uint32_t value, int bits) {
    return bits == 0 ? value : (value << bits) | (value >> (32 - bits));
}

// Each cipher and decipher has a generator of its own, reseeded from the seed
// alone, so that texts enciphered on several threads at once stay right.
class Generator {
public:
    explicit Generator(uint32_t seed) {
        congruential_ = kSeedTable[seed % 32];
        if (seed >= 32) congruential_ ^= seed;
        for (uint32_t &lag : lag_) lag = next_congruential();
        for (uint32_t &entry : shuffle_) entry = next_congruential();
        position_ = static_cast<int>(congruential_ % kLagLong);
    }

    // A number from 0 to 92.
    int draw93() { return 92 - static_cast<int>(draw23() % 93); }

private:
    uint32_t next_congruential() {
        congruential_ = congruential_ * kMultiplier + kAddend;
        return congruential_;
    }

    uint32_t draw23() {
        // x[n] = x[n - 55] - x[n - 24] on a ring of 55 values.
        position_ = (position_ + 1) % kLagLong;
        uint32_t lag = lag_[position_] -= lag_[(position_ + kLagLong - kLagShort) % kLagLong];
        uint32_t slot = lag >> 24;
        uint32_t picked = shuffle_[slot];
        shuffle_[slot] = next_congruential();
        const uint32_t *masks = kMasks[(lag >> 2) & 0xF];
        uint32_t mixed = 0;
        for (int j = 0; j < 4; ++j) mixed ^= rotate_left(picked, 8 * j) & masks[j];
        return mixed & 0x7FFFFF;
    }

    uint32_t congruential_;
    uint32_t lag_[kLagLong];
    uint32_t shuffle_[256];
    int position_;
};

// ---- Texts ------------------------------------------------------------------------

// 0 to 31 printable characters, the last of which is not the pad.
bool acceptable_plain(const char *plain) {
    size_t length = strnlen(plain, kPlainMax + 1);
    if (length > kPlainMax) return false;
    for (size_t i = 0; i < length; ++i)
        if (!printable(plain[i])) return false;
    return length == 0 || plain[length - 1] != kPad;
}

// Exactly 32 printable characters: nothing else came from QRT_encrypt, and a
// longer text would run past the caller's 32 bytes.
bool well_formed_cipher(const char *cipher) {
    if (strnlen(cipher, kCipherSize + 1) != kCipherSize) return false;
    for (size_t i = 0; i < kCipherSize; ++i)
        if (!printable(cipher[i])) return false;
    return true;
}

// (process id mod 10) * 9 + (seconds mod 10): 0 to 90.
uint32_t current_seed() {
    uint32_t seconds = static_cast<uint32_t>(std::time(nullptr) % 10);
    return platform::process_id() % 10 * 9 + seconds;
}

}  // namespace

extern "C" {

// cipher must hold 33 bytes.  Answers 0, or -1 (nothing written) for a plain
// text that is not acceptable.
int32_t QRT_encrypt(const char *plain, char *cipher) {
    if (!plain || !cipher || !acceptable_plain(plain)) return -1;
    uint32_t seed = current_seed();
    Generator generator(seed);
    size_t length = std::strlen(plain);
    cipher[0] = static_cast<char>(seed + kFirst);
    for (size_t i = 0; i < kPlainMax; ++i) {
        int p = i < length ? static_cast<unsigned char>(plain[i]) : kPad;
        int e = p + generator.draw93();
        cipher[1 + i] = static_cast<char>(e <= kLast ? e : e - kSpan);
    }
    cipher[kCipherSize] = '\0';
    return 0;
}

// plain must hold 32 bytes.  Answers the plain text's length + 1, or -1
// (nothing written) for a text that is not a cipher text.
int32_t QRT_decrypt(const char *cipher, char *plain) {
    if (!cipher || !plain || !well_formed_cipher(cipher)) return -1;
    Generator generator(static_cast<uint32_t>(static_cast<unsigned char>(cipher[0]) - kFirst));
    char text[kPlainMax + 1];
    for (size_t i = 0; i < kPlainMax; ++i) {
        int p = static_cast<unsigned char>(cipher[1 + i]) - generator.draw93();
        text[i] = static_cast<char>(p >= kFirst ? p : p + kSpan);
    }
    size_t length = kPlainMax;
    while (length > 0 && text[length - 1] == kPad) --length;
    text[length] = '\0';
    std::memcpy(plain, text, length + 1);
    return static_cast<int32_t>(length + 1);
}

}  // extern "C"
