// The size scanner's running total, kept as decimal text in the dialog and
// counted in 64 bits: files of 4 GiB and more and totals beyond 2 GiB stay
// exact.
#ifndef WALK_SIZE_TOTAL_H
#define WALK_SIZE_TOTAL_H

#include <cstdint>
#include <string>

namespace walk {

// The longest total text: "-9223372036854775808".
constexpr int kTotalTextChars = 20;

// A total read back from its text: leading white space, an optional sign and
// the digits that follow; text that is not a number counts as 0, and a number
// beyond the 64-bit range counts as the nearest end of it.
int64_t parse_total(const char *text);

// total + size, held at the largest 64-bit value rather than wrapping.
int64_t add_to_total(int64_t total, uint64_t size);

// The total as signed decimal text.
std::string format_total(int64_t total);

}  // namespace walk

#endif
