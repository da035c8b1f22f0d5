// The time tolerance of the compare.
#include "compare/time_tolerance.h"

namespace compare {

bool times_equal(uint32_t a, uint32_t b, const TimeTolerance &tolerance) {
    const int64_t apart = a > b ? int64_t{a} - b : int64_t{b} - a;
    if (apart <= tolerance.window) return true;
    if (!tolerance.ignore_dst) return false;
    const int64_t from_an_hour = apart > kDaylightSavingShift ? apart - kDaylightSavingShift : kDaylightSavingShift - apart;
    return from_an_hour <= tolerance.window;
}

}  // namespace compare
