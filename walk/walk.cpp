#include "walk/walk.h"

namespace walk {

std::string join_path(const std::string &directory, const std::string &name, char separator) {
    std::string path = directory;
    if (path.empty() || path.back() != separator) path += separator;
    return path + name;
}

platform::PathKind ClassifyPath(const std::string &path) { return platform::path_status(path.c_str()).kind; }

namespace {

bool is_dot_entry(const std::string &name) { return name == "." || name == ".."; }

bool stop_requested(const WalkOptions &options) {
    return options.stop && options.stop->load(std::memory_order_relaxed);
}

}  // namespace

bool WalkDirectory(const std::string &directory, const WalkOptions &options, int depth,
                   const EntrySink &sink) {
    if (depth <= 0) return true;
    platform::DirListing listing(directory);
    platform::DirEntry entry;
    while (!stop_requested(options) && listing.next(entry)) {
        if (is_dot_entry(entry.name)) continue;
        const std::string path = join_path(directory, entry.name, options.separator);
        const platform::PathStatus status = entry.has_status ? entry.status : platform::path_status(path.c_str());
        switch (status.kind) {
        case platform::PathKind::Directory:
            if (options.recurse && !WalkDirectory(path, options, depth - 1, sink)) return false;
            if (options.add_directories) sink(path, entry, status);
            break;
        case platform::PathKind::Regular:
            if (options.add_files) sink(path, entry, status);
            break;
        case platform::PathKind::Other:
        case platform::PathKind::Failure:
            break;  // neither file nor directory, or unreadable: skipped
        }
    }
    return !stop_requested(options);
}

}  // namespace walk
