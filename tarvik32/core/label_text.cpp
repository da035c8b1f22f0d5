// The texts of the list labels.
#include "core/label_text.h"

#include <cstdio>

#include "platform/platform.h"

namespace tarvik {

namespace {

const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char *name_of(const char *const *names, int count, int index) {
    return index >= 0 && index < count ? names[index] : "???";
}

bool local_time_of(std::time_t when, std::tm *out) {
    // localtime answers with a pointer to storage that later calls may overwrite, hence the copy
    // into the caller's struct; it gives null for a time it cannot convert.
    const std::tm *converted = std::localtime(&when);
    if (!converted) return false;
    *out = *converted;
    return true;
}

}  // namespace

std::string label_date_text(const std::tm &t) {
    char text[64];
    // tm_mon counts from 0 and so indexes the names directly, while tm_year counts from 1900: 124
    // is printed as 2024.
    std::snprintf(text, sizeof text, "%s %s%3d %02d:%02d:%02d %04d", name_of(kWeekdays, 7, t.tm_wday),
                  name_of(kMonths, 12, t.tm_mon), t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return text;
}

std::string label_date_now() {
    std::tm now{};
    if (!local_time_of(std::time(nullptr), &now)) return "";
    return label_date_text(now);
}

std::string label_file_text(const std::string &path) {
    // The file's status: its change time is the creation time on Windows.
    platform::PathStatus status = platform::path_status(path.c_str());
    std::tm created{};
    // The kind is tested first, so the change time of a failed status is never converted.
    if (status.kind == platform::PathKind::Failure || !local_time_of(status.changed, &created))
        return path;
    return path + " " + label_date_text(created);
}

}  // namespace tarvik
