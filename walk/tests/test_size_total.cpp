// The 64-bit running total and its decimal text.
#include "walk/size_total.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using walk::add_to_total;
using walk::format_total;
using walk::parse_total;

namespace {
// The two ends of the 64-bit range, where reading and adding have to stop rather than wrap.
const int64_t kMax = std::numeric_limits<int64_t>::max();
const int64_t kMin = std::numeric_limits<int64_t>::min();
}  // namespace

TEST(SizeTotal, ReadsTheTextAsASignedDecimal) {
    struct Case {
        const char *text;
        int64_t expected;
    } cases[] = {
        {"0", 0},
        {"1234", 1234},
        {"2147483648", 2147483648LL},  // beyond 32 bits
        {"  42 bytes", 42},            // leading digits only
        {"-17", -17},
        {"", 0},
        {"bytes", 0},
        {"9223372036854775807", kMax},
        {"99999999999999999999999", kMax},  // beyond 64 bits: held at the end
        {"-9223372036854775808", kMin},
    };
    // For "  42 bytes" the reading skips the blanks, takes 42 and ends at the space after it.
    for (const Case &c : cases) EXPECT_EQ(parse_total(c.text), c.expected) << '"' << c.text << '"';
    // strtoll may not be given a null pointer, so parse_total has to answer 0 before it calls it.
    EXPECT_EQ(parse_total(nullptr), 0);
}

// With kMax - 1 the room left is 1, so a size of 5 gives kMax. With kMin the room is 2^64 - 1, so
// even the largest size is added in full, and the sum is exactly kMax without being held.
TEST(SizeTotal, AddsIn64BitsWithoutWrapping) {
    struct Case {
        int64_t total;
        uint64_t size;
        int64_t expected;
    } cases[] = {
        {2147483647, 1, 2147483648LL},          // past the 32-bit limit
        {0, 5ull << 30, 5368709120LL},          // one file of 5 GiB
        {4294967295LL, 4294967297ull, 8589934592LL},
        {-10, 3, -7},
        {kMax - 1, 1, kMax},
        {kMax - 1, 5, kMax},                    // held, not wrapped to negative
        {-1, std::numeric_limits<uint64_t>::max(), kMax},
        {kMin, std::numeric_limits<uint64_t>::max(), kMax},
    };
    for (const Case &c : cases)
        EXPECT_EQ(add_to_total(c.total, c.size), c.expected) << c.total << " + " << c.size;
}

TEST(SizeTotal, TextRoundTrips) {
    for (int64_t value : {int64_t{0}, int64_t{5368709120LL}, int64_t{-3}, kMax, kMin}) {
        std::string text = format_total(value);
        // kMin is the tightest case: its sign and 19 digits fill the 20 characters exactly, a
        // closing null not counted.
        EXPECT_LE(text.size(), static_cast<size_t>(walk::kTotalTextChars));
        EXPECT_EQ(parse_total(text.c_str()), value) << text;
    }
    EXPECT_EQ(format_total(8589934592LL), "8589934592");
}
