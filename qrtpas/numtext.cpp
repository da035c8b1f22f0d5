// Numbers as text, the way the table engine writes and reads them.
#include "numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numtext {

namespace {

constexpr int kDigits = 7;  // significant digits of every real written

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char *skip_blanks(const char *text) {
    while (is_blank(*text)) ++text;
    return text;
}

// "3.000000" -> "3.", "2.500" -> "2.5"; text without a point is left alone.
void drop_trailing_zeros(char *text) {
    char *point = std::strchr(text, '.');
    if (!point) return;
    char *end = text + std::strlen(text);
    while (end > point + 1 && end[-1] == '0') --end;
    *end = '\0';
}

// The whole text of a finite value into text (at least 32 bytes).
void compose_finite(double value, char *text, size_t size) {
    // The exponential form first: it tells the decimal exponent of the value
    // once rounded to 7 digits (9999999.6 has exponent 7, not 6).
    char mantissa[32];
    std::snprintf(mantissa, sizeof mantissa, "%.*e", kDigits - 1, value);
    char *e = std::strchr(mantissa, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    if (e) *e = '\0';
    if (exponent >= -1 && exponent <= kDigits - 1) {
        // "#" keeps the point even when no decimals follow ("1234567.").
        std::snprintf(text, size, "%#.*f", kDigits - 1 - exponent, value);
        drop_trailing_zeros(text);
    } else {
        // The exponent is written here, not by the C library, so that every
        // build writes the same digits: a sign and at least two digits.
        drop_trailing_zeros(mantissa);
        std::snprintf(text, size, "%se%c%02d", mantissa, exponent < 0 ? '-' : '+',
                      std::abs(exponent));
    }
}

}  // namespace

size_t format_real(double value, char *out, size_t size) {
    char text[48];
    if (std::isnan(value)) {
        std::strcpy(text, "nan");
    } else if (std::isinf(value)) {
        std::strcpy(text, value < 0 ? "-inf" : "inf");
    } else {
        compose_finite(value, text, sizeof text);
    }
    size_t length = std::strlen(text);
    if (out && size > 0) {
        size_t count = length < size - 1 ? length : size - 1;
        std::memcpy(out, text, count);
        out[count] = '\0';
    }
    return length;
}

double read_real(const char *text) {
    if (!text) return 0.0;
    const char *start = skip_blanks(text);
    const char *digits = (*start == '+' || *start == '-') ? start + 1 : start;
    // strtod reads more than decimal numbers: hexadecimal ("0x1A" is only
    // the number 0 here), "inf" and "nan" (no number at all here).
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return 0.0;
    if (!is_digit(*digits) && *digits != '.') return 0.0;
    return std::strtod(start, nullptr);
}

int32_t read_integer(const char *text) {
    if (!text) return 0;
    const char *p = skip_blanks(text);
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const int64_t kLimit = int64_t{1} << 31;  // the magnitude of INT32_MIN
    int64_t magnitude = 0;
    for (; is_digit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kLimit) magnitude = kLimit;
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(magnitude < kLimit ? magnitude : kLimit - 1);
}

}  // namespace numtext
