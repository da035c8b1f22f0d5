/*
 * Walks a directory tree and hands each chosen entry to the caller's sink. WalkDirectory settles
 * the number of helpers and runs a short-lived Walker, which takes listed directories from
 * ListingAhead and recurses through them on the calling thread, where it also makes its reports. A
 * false result means the stop flag ended the walk; an unreadable directory is counted and
 * reported, and the walk goes on.
 */
#include "walk/walk.h"

#include "walk/listing_ahead.h"

namespace walk {

void join_path_into(std::string &path, const std::string &directory, const std::string &name, char separator) {
    // Assigning into the caller's string lets its capacity be reused from entry to entry. name
    // must not be that same string, as it is read after path has been overwritten.
    path.assign(directory);
    if (path.empty() || path.back() != separator) path += separator;
    path += name;
}

std::string join_path(const std::string &directory, const std::string &name, char separator) {
    std::string path;
    join_path_into(path, directory, name, separator);
    return path;
}

platform::PathKind ClassifyPath(const std::string &path) { return platform::path_status(path.c_str()).kind; }

namespace {

// Plays the listings back in the walk's order: a directory's entries one by
// one, a subdirectory's entries where the subdirectory stands.
class Walker {
public:
    Walker(const WalkOptions &options, const EntrySink &sink, unsigned helpers)
        : options_(options), sink_(sink), ahead_(options, helpers) {}

    bool walk_top(const std::string &directory, int depth) {
        if (depth <= 0) return true;
        return walk_listed(ahead_.top(directory, depth), true);
    }

private:
    // The member pointer picks the counter, so one function serves them all; without a counts
    // object it does nothing.
    void count(uint32_t WalkCounts::*field) {
        if (options_.counts) ++(options_.counts->*field);
    }

    // The entry's path, in the one buffer the walk hands out.
    const std::string &path_of(const ListedDirectory &directory, const ListedEntry &listed) {
        join_path_into(path_, directory.path, listed.entry.name, options_.separator);
        return path_;
    }

    // The lost member both names the counter to raise and selects the callback: three link
    // counters go to on_link, any other to on_left_out.
    void lost(const ListedDirectory &directory, const ListedEntry &listed) {
        count(listed.lost);
        if (!options_.on_link && !options_.on_left_out) return;  // no one to tell: no path to make
        const std::string &path = path_of(directory, listed);
        if (listed.lost == &WalkCounts::links_to_directories) {
            if (options_.on_link) options_.on_link(path, LinkKind::ToDirectory);
        } else if (listed.lost == &WalkCounts::links_dangling) {
            if (options_.on_link) options_.on_link(path, LinkKind::Dangling);
        } else if (listed.lost == &WalkCounts::links_looping) {
            if (options_.on_link) options_.on_link(path, LinkKind::Looping);
        } else if (options_.on_left_out) {
            options_.on_left_out(path, listed.lost);
        }
    }

    bool walk_listed(const std::shared_ptr<ListedDirectory> &listed_directory, bool top = false) {
        ahead_.take(listed_directory);
        ListedDirectory &directory = *listed_directory;
        if (!directory.opened) {
            // Only a directory that exists and will not be listed is a loss;
            // a list line naming nothing is the user's own to see.
            if (!top || platform::path_status(directory.path.c_str()).kind == platform::PathKind::Directory) {
                count(&WalkCounts::directories_unreadable);
                if (options_.on_left_out) options_.on_left_out(directory.path, &WalkCounts::directories_unreadable);
            }
            return !stop_requested(options_);
        }
        do {
            for (const ListedEntry &listed : directory.entries) {
                // Asked before each entry, so nothing more is handed out once a sink has set the
                // flag.
                if (stop_requested(options_)) return false;
                if (listed.lost) lost(directory, listed);
                // Contents go first. The directory's own path is formed only afterwards, because
                // the recursion overwrites the shared buffer.
                if (listed.child && !walk_listed(listed.child)) return false;
                if (listed.to_sink) sink_(path_of(directory, listed), listed.entry, listed.entry.status);
            }
        } while (ahead_.take_next_piece(directory));
        return !stop_requested(options_);
    }

    // References only: the caller's options and sink must outlive the Walker.
    const WalkOptions &options_;
    const EntrySink &sink_;
    ListingAhead ahead_;
    std::string path_;
};

}  // namespace

bool WalkDirectory(const std::string &directory, const WalkOptions &options, int depth,
                   const EntrySink &sink) {
    // A negative number asks for the default; 0 means no helpers.
    const unsigned helpers = options.listing_helpers < 0 ? default_listing_helpers(options.walks_at_once)
                                                         : static_cast<unsigned>(options.listing_helpers);
    return Walker(options, sink, helpers).walk_top(directory, depth);
}

}  // namespace walk
