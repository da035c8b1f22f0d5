// The fixed 24-character date form of the report header, the list labels and
// the zoom view's times: "Wed Jan  2 03:04:05 2024" (weekday, month, day
// right-aligned in three characters, time, four-digit year).
#ifndef COMPARE_DATE_TEXT_H
#define COMPARE_DATE_TEXT_H

#include <cstdint>
#include <ctime>
#include <string>

namespace compare {

std::string date_text(const std::tm &local_time);
// The current local date and time in that form; empty when the system
// cannot convert the clock's time.
std::string date_text_now();
// The local time of a moment; false when the system cannot convert it.
bool local_time_of(int64_t when, std::tm *out);

}  // namespace compare

#endif
