#include "walk/size_total.h"

#include <cstdlib>
#include <limits>

namespace walk {

int64_t parse_total(const char *text) {
    if (!text) return 0;
    // strtoll stops at the first non-digit, answers 0 when there is no number
    // and clamps to the range on overflow: exactly the reading wanted.
    return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
}

int64_t add_to_total(int64_t total, uint64_t size) {
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    // Room left below the largest value, in unsigned arithmetic so that a
    // negative total cannot overflow the subtraction.
    const uint64_t room = static_cast<uint64_t>(kMax) - static_cast<uint64_t>(total);
    if (size > room) return kMax;
    return static_cast<int64_t>(static_cast<uint64_t>(total) + size);
}

std::string format_total(int64_t total) { return std::to_string(static_cast<long long>(total)); }

}  // namespace walk
