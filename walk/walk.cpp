#include "walk/walk.h"

#include <algorithm>
#include <vector>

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

namespace {

class Walker {
public:
    Walker(const WalkOptions &options, const EntrySink &sink) : options_(options), sink_(sink) {}

    bool walk_top(const std::string &directory, int depth) {
        if (depth <= 0) return true;
        platform::FileIdentity top;
        if (platform::directory_identity(directory, top)) on_path_.push_back(top);
        return list_directory(directory, depth, true);
    }

private:
    void count(uint32_t WalkCounts::*field) {
        if (options_.counts) ++(options_.counts->*field);
    }

    bool list_directory(const std::string &directory, int depth, bool top = false) {
        platform::DirListing listing(directory);
        if (!listing.is_open()) {
            // Only a directory that exists and will not be listed is a loss;
            // a list line naming nothing is the user's own to see.
            if (!top || platform::path_status(directory.c_str()).kind == platform::PathKind::Directory)
                count(&WalkCounts::directories_unreadable);
            return !stop_requested(options_);
        }
        platform::DirEntry entry;
        while (!stop_requested(options_) && listing.next(entry)) {
            if (is_dot_entry(entry.name)) continue;
            if (!take(directory, entry, depth)) return false;
        }
        return !stop_requested(options_);
    }

    bool take(const std::string &directory, const platform::DirEntry &entry, int depth) {
        const std::string path = join_path(directory, entry.name, options_.separator);
        if (entry.name_unusable) {
            count(entry.is_directory ? &WalkCounts::directories_unreadable : &WalkCounts::names_unusable);
            return true;
        }
        if (!platform::path_fits(path)) {
            count(entry.is_directory ? &WalkCounts::directories_unreadable : &WalkCounts::paths_too_long);
            return true;
        }
        const platform::PathStatus status = entry.has_status ? entry.status : platform::path_status(path.c_str());
        switch (status.kind) {
        case platform::PathKind::Directory:
            if (options_.recurse && !enter(path, entry, depth - 1)) return false;
            if (options_.add_directories) sink_(path, entry, status);
            break;
        case platform::PathKind::Regular:
            if (options_.add_files) sink_(path, entry, status);
            break;
        case platform::PathKind::Other:
            break;  // neither file nor directory: not wanted
        case platform::PathKind::Failure:
            count(&WalkCounts::entries_unreadable);
            break;
        }
        return true;
    }

    // Walks a subdirectory unless it leads through a link or back onto the
    // path being walked, or lies below the depth limit.
    bool enter(const std::string &path, const platform::DirEntry &entry, int depth) {
        if (depth <= 0) {
            count(&WalkCounts::directories_too_deep);
            return true;
        }
        if (entry.is_link) {
            count(&WalkCounts::directories_linked);
            return true;
        }
        platform::FileIdentity identity = entry.identity;
        const bool known = entry.has_identity || platform::directory_identity(path, identity);
        if (known && std::find(on_path_.begin(), on_path_.end(), identity) != on_path_.end()) {
            count(&WalkCounts::directories_linked);
            return true;
        }
        if (known) on_path_.push_back(identity);
        const bool finished = list_directory(path, depth);
        if (known) on_path_.pop_back();
        return finished;
    }

    const WalkOptions &options_;
    const EntrySink &sink_;
    std::vector<platform::FileIdentity> on_path_;  // the directories being walked, outermost first
};

}  // namespace

bool WalkDirectory(const std::string &directory, const WalkOptions &options, int depth,
                   const EntrySink &sink) {
    return Walker(options, sink).walk_top(directory, depth);
}

}  // namespace walk
