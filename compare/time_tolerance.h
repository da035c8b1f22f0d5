// When two modification times count as equal.  Copies to and from FAT and
// exFAT file systems keep times in 2-second steps, and some copies shift
// times by exactly one hour at a change of daylight saving: a window of a
// few seconds and ignoring that hour keep such pairs from being reported as
// "time differs" by the thousand.  The default is the exact test.
#ifndef COMPARE_TIME_TOLERANCE_H
#define COMPARE_TIME_TOLERANCE_H

#include <cstdint>
#include <string>

namespace compare {

struct TimeTolerance {
    uint32_t window = 0;      // seconds: times at most this far apart are equal
    bool ignore_dst = false;  // a difference of 3,600 s, give or take the window, is equal too
};

constexpr uint32_t kDaylightSavingShift = 3600;

// True when times a and b (seconds since 1970) count as equal.
bool times_equal(uint32_t a, uint32_t b, const TimeTolerance &tolerance);

// A window as the user types it: a whole number of seconds, 0 to
// 4294967295, digits only; false for anything else.
bool parse_seconds(const std::string &text, uint32_t *seconds);

}  // namespace compare

#endif
