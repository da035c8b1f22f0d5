// Numbers as text, the way the table engine writes and reads them.  The
// engine and qrtpas both use these, so that a real number reads and writes
// alike whatever its stored form (float, double or the 6-byte real).
#ifndef QRT_NUMTEXT_H
#define QRT_NUMTEXT_H

#include <cstddef>
#include <cstdint>

namespace numtext {

// Room for the longest text format_real writes, with its NUL
// ("-1.234567e-308" is 14 characters).
constexpr size_t kRealTextSize = 16;

// The value with 7 significant digits: fixed notation when its decimal
// exponent lies between -1 and 6, exponential otherwise ("1.5e+10",
// "2.5e-05"); trailing zeros of the fraction are dropped while the point
// stays ("3.", "0.5").  Writes at most size bytes, NUL-terminated when size
// is above 0, and answers the length of the whole text.
size_t format_real(double value, char *out, size_t size);

// Leading white space, an optional sign, digits with an optional decimal
// point, an optional exponent; reading stops at the first character that does
// not fit.  Text without a number (null included) gives 0.
double read_real(const char *text);

// Leading white space, an optional sign, digits; values beyond 32 bits are
// held at the nearest 32-bit value.  Text without digits gives 0.
int32_t read_integer(const char *text);

}  // namespace numtext

#endif
