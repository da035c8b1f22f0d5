// The timing box of the compare and the duplicate search: how long the work
// took, in whole seconds and remaining milliseconds, and how many files.
#ifndef COMPARE_TIMING_H
#define COMPARE_TIMING_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace compare {

// A moment as seconds and milliseconds.
struct Moment {
    int64_t seconds = 0;
    uint16_t milliseconds = 0;
};

// Now, on a clock that never goes back (a change of the system time while a
// compare runs cannot make the time used negative).
Moment moment_now();

// (end seconds - start seconds) x 1000 - start milliseconds + end
// milliseconds; 0 when the end lies before the start.
uint32_t elapsed_milliseconds(const Moment &start, const Moment &end);

// "%lu, seconds and %u milliseconds used to compare\n\r %d - files."
std::string timing_text(uint32_t elapsed_ms, uint32_t files);

// Runs a piece of work that answers the number of files it went through, or
// nothing when it had nothing to work on, and answers the text of the box
// that ends it: the timing text, or nothing_text.
std::string run_timed(const std::function<std::optional<uint32_t>()> &work, const char *nothing_text);

}  // namespace compare

#endif
