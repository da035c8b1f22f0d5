// The texts of the list labels.
#include "logic/label_text.h"

#include "compare/date_text.h"
#include "platform/platform.h"

namespace tarvik {

std::string label_file_text(const std::string &path) {
    // The file's status: its change time is the creation time on Windows.
    platform::PathStatus status = platform::path_status(path.c_str());
    std::tm created{};
    if (status.kind == platform::PathKind::Failure || !compare::local_time_of(status.changed, &created))
        return path;
    return path + " " + compare::date_text(created);
}

}  // namespace tarvik
