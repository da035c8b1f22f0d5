// A file's state as the plan saw it, against the disk now.
#include "syncing/apply_parts.h"

#include <algorithm>

namespace syncing {

// Never narrower than 2 seconds, the step in which FAT stores modification times: a planned window
// of 0 becomes 2, one of 5 stays 5.
compare::TimeTolerance copy_window(const compare::TimeTolerance &planned) {
    compare::TimeTolerance window = planned;
    window.window = std::max<uint32_t>(window.window, 2);
    return window;
}

bool within_window(int64_t a, int64_t b, const compare::TimeTolerance &tolerance) {
    const int64_t apart = a > b ? a - b : b - a;
    if (apart <= tolerance.window) return true;
    if (!tolerance.ignore_dst) return false;
    // How far the gap is from exactly one shift; since `apart` has no sign, it does not matter
    // which file is the later.
    const int64_t shifted = apart - compare::kDaylightSavingShift;
    return (shifted < 0 ? -shifted : shifted) <= tolerance.window;
}

// An empty answer means unchanged; otherwise the first difference found, in words.
std::string state_change(const FileState &planned, const platform::PathStatus &now) {
    if (now.kind == platform::PathKind::Failure) return planned.exists ? "gone" : "";
    // Tested before the kind, so a directory now in the way is reported here too.
    if (!planned.exists) return "there now";
    if (now.kind != platform::PathKind::Regular) return "no longer a file";
    if (now.size != planned.size) return "size " + std::to_string(planned.size) + " -> " + std::to_string(now.size);
    // Exact, without the tolerance is_copy_of allows: one second's difference is a change.
    if (now.modified != planned.mtime)
        return "time " + std::to_string(planned.mtime) + " -> " + std::to_string(now.modified);
    return "";
}

// Judged by size and time alone; a known CRC is not consulted.
bool is_copy_of(const platform::PathStatus &now, const FileState &source, const compare::TimeTolerance &window) {
    return now.kind == platform::PathKind::Regular && now.size == source.size &&
           within_window(now.modified, source.mtime, window);
}

}  // namespace syncing
