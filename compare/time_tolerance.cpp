// The time tolerance of the compare.
#include "compare/time_tolerance.h"

namespace compare {

bool times_equal(uint32_t a, uint32_t b, const TimeTolerance &tolerance) {
    // Taking the smaller from the larger in 64 bits keeps the distance from wrapping.
    const int64_t apart = a > b ? int64_t{a} - b : int64_t{b} - a;
    if (apart <= tolerance.window) return true;
    if (!tolerance.ignore_dst) return false;
    // With a window of 2, times 3,599 seconds apart are 1 off the hour and equal; at 3,603 they
    // are 3 off and differ.
    const int64_t from_an_hour = apart > kDaylightSavingShift ? apart - kDaylightSavingShift : kDaylightSavingShift - apart;
    return from_an_hour <= tolerance.window;
}

bool parse_seconds(const std::string &text, uint32_t *seconds) {
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit value; longer text fails
    // even if it only has leading zeros.
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return false;
    *seconds = static_cast<uint32_t>(value);
    return true;
}

}  // namespace compare
