// The time tolerance setting.
#include "logic/time_tolerance_options.h"

#include "platform/platform.h"

namespace tarvik {

namespace {

constexpr const char *kSection = "Compare";
constexpr const char *kWindowKey = "TimeWindow";
constexpr const char *kIgnoreDstKey = "IgnoreDST";
constexpr size_t kMaxValueLength = 127;

}  // namespace

compare::TimeTolerance read_time_tolerance(const char *settings_file) {
    compare::TimeTolerance tolerance;
    const std::string window = platform::profile_read(settings_file, kSection, kWindowKey, "0", kMaxValueLength);
    // Text that does not parse sets the window to 0 explicitly, so the result does not depend on
    // what a failed parse left there.
    if (!compare::parse_seconds(window, &tolerance.window)) tolerance.window = 0;
    // Just the exact text "1" switches this on; "yes" or "01" counts as off.
    tolerance.ignore_dst = platform::profile_read(settings_file, kSection, kIgnoreDstKey, "0", kMaxValueLength) == "1";
    return tolerance;
}

bool write_time_tolerance(const char *settings_file, const compare::TimeTolerance &tolerance) {
    // Each write is finished before the results are joined, so the second key is tried even when
    // the first fails.
    const bool window = platform::profile_write(settings_file, kSection, kWindowKey, window_text(tolerance).c_str());
    const bool dst = platform::profile_write(settings_file, kSection, kIgnoreDstKey, tolerance.ignore_dst ? "1" : "0");
    return window && dst;
}

compare::TimeTolerance time_tolerance_from_entries(const std::string &window, bool ignore_dst) {
    compare::TimeTolerance tolerance;
    // A bad entry becomes 0 without notice here; time_window_refusal is the function that reports
    // it.
    if (!compare::parse_seconds(window, &tolerance.window)) tolerance.window = 0;
    tolerance.ignore_dst = ignore_dst;
    return tolerance;
}

std::string trimmed_window_entry(const std::string &entry) {
    const size_t first = entry.find_first_not_of(" \t");
    // With only blanks and tabs there is nothing to cut; past this test the search from the end
    // must find a character. " 12 " has first 1 and last 2, so two characters are kept.
    if (first == std::string::npos) return "";
    return entry.substr(first, entry.find_last_not_of(" \t") - first + 1);
}

std::string time_window_refusal(const std::string &entry) {
    const std::string window = trimmed_window_entry(entry);
    uint32_t seconds = 0;
    // Emptiness is tested before parsing, since an empty entry may be stored and stands for 0.
    if (window.empty() || compare::parse_seconds(window, &seconds)) return "";
    return "Time window / seconds: " + window.substr(0, 24) +
           " is not a whole number of seconds from 0 to 4294967295. Nothing was stored.";
}

std::string window_text(const compare::TimeTolerance &tolerance) { return std::to_string(tolerance.window); }

}  // namespace tarvik
