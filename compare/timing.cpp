// The timing box's arithmetic and text.
#include "compare/timing.h"

#include <chrono>
#include <cstdio>

namespace compare {

Moment moment_now() {
    using namespace std::chrono;
    // The steady clock counts from an arbitrary point, so a Moment only has meaning when
    // subtracted from another.
    const auto since = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    Moment now;
    now.seconds = since / 1000;
    now.milliseconds = static_cast<uint16_t>(since % 1000);
    return now;
}

uint32_t elapsed_milliseconds(const Moment &start, const Moment &end) {
    // From 5 s 900 ms to 7 s 100 ms this is 2000 - 900 + 100 = 1200; the signed sum lets the
    // milliseconds borrow from the seconds.
    const int64_t elapsed = (end.seconds - start.seconds) * 1000 - start.milliseconds + end.milliseconds;
    if (elapsed < 0) return 0;
    // Spans beyond 32 bits, about 49.7 days, stay at the maximum instead of wrapping to a small
    // figure.
    return elapsed > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(elapsed);
}

std::string timing_text(uint32_t elapsed_ms, uint32_t files) {
    char text[128];
    // The milliseconds are not padded: 61005 gives "61, seconds and 5 milliseconds".
    std::snprintf(text, sizeof text, "%lu, seconds and %u milliseconds used to compare\n\r %d - files.",
                  static_cast<unsigned long>(elapsed_ms / 1000), static_cast<unsigned>(elapsed_ms % 1000),
                  static_cast<int>(files));
    return text;
}

std::string run_timed(const std::function<std::optional<uint32_t>()> &work, const char *nothing_text) {
    const Moment began = moment_now();
    const std::optional<uint32_t> files = work();
    // Only an empty answer gives nothing_text; a count of 0 still gets the timing text.
    if (!files) return nothing_text;
    return timing_text(elapsed_milliseconds(began, moment_now()), *files);
}

}  // namespace compare
