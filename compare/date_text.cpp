// The fixed date form.
#include "compare/date_text.h"

#include "platform/platform.h"

#include <cstdio>

namespace compare {

namespace {

const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char *name_of(const char *const *names, int count, int index) {
    return index >= 0 && index < count ? names[index] : "???";
}

}  // namespace

bool local_time_of(int64_t when, std::tm *out) { return platform::local_time(when, out); }

std::string date_text(const std::tm &t) {
    char text[64];
    // The width in "%3d" supplies the blank after the month: day 2 gives "Jan  2", day 12 "Jan
    // 12".
    std::snprintf(text, sizeof text, "%s %s%3d %02d:%02d:%02d %04d", name_of(kWeekdays, 7, t.tm_wday),
                  name_of(kMonths, 12, t.tm_mon), t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return text;
}

std::string date_text_now() {
    std::tm now{};
    if (!local_time_of(std::time(nullptr), &now)) return "";
    return date_text(now);
}

}  // namespace compare
