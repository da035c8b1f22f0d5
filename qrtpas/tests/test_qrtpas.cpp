// The 6-byte real: its layout, text round trips, its limits and the bounded
// text entry.
#include "qrtpas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using Real = std::array<uint8_t, 6>;

// The word in bytes 1 to 5 is little-endian, so the sign is the top bit of the last byte; 0x7F
// leaves it clear with all 39 fraction bits set.
const Real kLargest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};  // (2 - 2^-39) * 2^126
const Real kSmallest = {0x01, 0, 0, 0, 0, 0};                 // 2^-128

// The 0xAA fill makes a byte that PasStrToReal leaves unwritten show up in the comparison. Answers
// 0 and 1 both pass, so values held at a limit can come through here too.
Real from_text(const char *text) {
    Real real;
    real.fill(0xAA);
    EXPECT_GE(PasStrToReal(real.data(), text), 0) << text;
    return real;
}

std::string to_text(const Real &real) {
    char text[QRTPAS_TEXT_SIZE];
    EXPECT_EQ(PasRealToStr(real.data(), text), 0);
    return text;
}

// For -2.5 the fraction 0.25 is bit 37 of the word, 0x20 in the last byte; with the sign bit 0x80
// that gives 0xA0.
TEST(Real6, StoredLayout) {
    const struct {
        const char *text;
        Real bytes;
    } cases[] = {
        {"0", {0, 0, 0, 0, 0, 0}},
        {"1", {0x81, 0, 0, 0, 0, 0}},
        {"-1", {0x81, 0, 0, 0, 0, 0x80}},
        {"0.5", {0x80, 0, 0, 0, 0, 0}},
        {"3", {0x82, 0, 0, 0, 0, 0x40}},     // 1.5 * 2^1
        {"-2.5", {0x82, 0, 0, 0, 0, 0xA0}},  // -(1.25 * 2^1)
        {"1.7014118346046923e38", kLargest},
        {"2.938735877055719e-39", kSmallest},
    };
    for (const auto &c : cases) EXPECT_EQ(from_text(c.text), c.bytes) << c.text;
}

// Text to real and back gives the engine's text of the value, and that text
// is stable under another round trip.
TEST(Real6, TextRoundTrips) {
    const struct {
        const char *text, *written;
    } cases[] = {
        {"0", "0."},
        {"1", "1."},
        {"-1", "-1."},
        {"0.5", "0.5"},
        {"1e10", "1.e+10"},
        {"-3.25e-5", "-3.25e-05"},
        {"1.7014118346046923e38", "1.701412e+38"},  // the largest
        {"2.938735877055719e-39", "2.938736e-39"},  // the smallest above 0
        {"1234567", "1234567."},
        {"0.1234567", "0.1234567"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(to_text(from_text(c.text)), c.written) << c.text;
        EXPECT_EQ(to_text(from_text(c.written)), c.written) << c.written;
    }
    EXPECT_EQ(to_text(kLargest), "1.701412e+38");
    // The 7-digit text is rounded up and lies just above the largest value, so reading it back
    // answers 1 and is held at the largest.
    EXPECT_EQ(from_text(to_text(kLargest).c_str()), kLargest);
    EXPECT_EQ(to_text(kSmallest), "2.938736e-39");
}

TEST(Real6, OutOfRangeAndNonNumbers) {
    Real real;
    EXPECT_EQ(PasStrToReal(real.data(), "1e39"), 1);
    EXPECT_EQ(real, kLargest);
    EXPECT_EQ(PasStrToReal(real.data(), "-1e300"), 1);
    Real negative_largest = kLargest;
    // Sets the sign bit alone; exponent and fraction stay at their maximum.
    negative_largest[5] |= 0x80;
    EXPECT_EQ(real, negative_largest);
    EXPECT_EQ(PasStrToReal(real.data(), "1e-40"), 1);
    EXPECT_EQ(real, Real{});
    EXPECT_EQ(from_text("abc"), Real{});
    EXPECT_EQ(from_text("0x10"), Real{});
    EXPECT_EQ(from_text("inf"), Real{});
    // Blanks and the plus sign are skipped, and reading stops at the "k".
    EXPECT_EQ(to_text(from_text("  +2.5kg")), "2.5");
    // A zero exponent is 0.0 whatever the other bytes hold.
    EXPECT_EQ(to_text({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "0.");
}

TEST(Real6, NullArgumentsWriteNothing) {
    // A non-zero start value, so that a stray 0.0 written on failure would be noticed below.
    Real real = kSmallest;
    char text[QRTPAS_TEXT_SIZE] = "untouched";
    EXPECT_EQ(PasRealToStr(nullptr, text), -1);
    EXPECT_EQ(PasRealToStr(real.data(), nullptr), -1);
    EXPECT_EQ(PasStrToReal(nullptr, "1"), -1);
    EXPECT_EQ(PasStrToReal(real.data(), nullptr), -1);
    EXPECT_EQ(PasRealToStrN(nullptr, text, 16), -1);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(real, kSmallest);
}

// The bounded entry never writes past the size it is given.
TEST(Real6, BoundedTextStaysInsideItsBuffer) {
    Real real = from_text("-3.25e-5");  // "-3.25e-05", 9 characters
    // Size 0 writes nothing, 1 to 9 cut the text, 10 is the exact fit with the NUL, and 11 and 12
    // leave room over.
    for (int32_t size = 0; size <= 12; ++size) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(PasRealToStrN(real.data(), buffer, size), 9);
        for (int32_t i = size; i < 16; ++i) ASSERT_EQ(buffer[i], '#') << "size " << size;
        if (size > 0) {
            // Size 4 leaves three characters, "-3."; from size 10 on substr yields the whole text.
            EXPECT_EQ(std::string(buffer), std::string("-3.25e-05").substr(0, size - 1));
        }
    }
}

}  // namespace
