// Walking a directory tree: the listing order, the path forming and the depth
// rule of the size scanner, kept apart from any window so that the comparer's
// scan can walk the same way.
#ifndef WALK_WALK_H
#define WALK_WALK_H

#include "platform/platform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace walk {

// The depth of a walk from the chosen directory: its own entries are level 1,
// and a directory at level 256 is listed but not entered.
constexpr int kTopDepth = 256;

// directory + name with one separator between them: none is added when the
// directory already ends in it, so "C:" + "\" + name and "C:\" + name both
// give "C:\name", and "" gives "\name".
std::string join_path(const std::string &directory, const std::string &name, char separator);
// The same into `path`, whose room is kept from call to call.
void join_path_into(std::string &path, const std::string &directory, const std::string &name, char separator);

// The kind of a path from its file status (not from the listing).
platform::PathKind ClassifyPath(const std::string &path);

// What a walk left out, each with its reason, so that no file is lost
// without a word.
struct WalkCounts {
    // Directories: could not be listed (no read or search permission,
    // vanished), already on the path being walked (a loop the walk saw
    // without a link), or below the depth limit.
    uint32_t directories_unreadable = 0;
    uint32_t directories_looping = 0;
    uint32_t directories_too_deep = 0;
    // Links, which the walk does not follow into directories by design, so
    // they are no loss: links (and reparse points) to directories, links
    // whose target is gone, and links that lead round to themselves.
    uint32_t links_to_directories = 0;
    uint32_t links_dangling = 0;
    uint32_t links_looping = 0;
    // Entries that are neither taken nor skipped on purpose: their status
    // could not be read (vanished between listing and status), the name cannot be
    // stored (Windows: not in the code page and without a short name), or
    // the path is too long for the system's calls.
    uint32_t entries_unreadable = 0;
    uint32_t names_unusable = 0;
    uint32_t paths_too_long = 0;
    // Entries that are neither file nor directory (FIFOs, sockets,
    // devices): not taken, as diff takes none, but counted, so that they are
    // not passed over in silence.
    uint32_t not_regular = 0;

    uint32_t directories_not_read() const {
        return directories_unreadable + directories_looping + directories_too_deep;
    }
    uint32_t links_not_followed() const { return links_to_directories + links_dangling + links_looping; }
    uint32_t entries_left_out() const { return entries_unreadable + names_unusable + paths_too_long; }
};

// Why a link was not followed.
enum class LinkKind { ToDirectory, Dangling, Looping };

struct WalkOptions {
    bool recurse = false;          // enter subdirectories
    bool add_files = true;         // hand regular files to the sink
    bool add_directories = false;  // hand directories to the sink
    char separator = platform::path_separator();
    // Checked before every entry is taken; once set the walk stops at every
    // level.  Null: the walk always runs to its end.
    const std::atomic<bool> *stop = nullptr;
    // Where the walk counts what it left out; null: not counted.
    WalkCounts *counts = nullptr;
    // Told of every link not followed, on the walk's own thread: its path,
    // and why.  Empty: not told.
    std::function<void(const std::string &path, LinkKind kind)> on_link;
    // Told of every other entry or directory the walk counts (a directory
    // that could not be listed, an entry left out, one not a regular file),
    // on the walk's own thread: its path and the count it went into.
    std::function<void(const std::string &path, uint32_t WalkCounts::*why)> on_left_out;
    // Entries of the walked directory itself (not of those below it) never
    // taken nor counted, their letters' case aside: names a program keeps
    // for itself at a tree's top.
    std::vector<std::string> left_out_at_top;
    // Threads that list directories ahead of the walk (the sink is always
    // called on the walk's own thread, in the same order): -1 as many as
    // suit the machine, 0 none.
    int listing_helpers = -1;
    // Walks this program runs at the same time (a compare walks both sides
    // at once): they share the processors among their helpers.
    unsigned walks_at_once = 1;
};

// Receives every entry the walk lists: its path, what the listing says of it
// and its file status.
using EntrySink = std::function<void(const std::string &path, const platform::DirEntry &listed,
                                     const platform::PathStatus &status)>;

// Lists the entries under directory, in the listing's order, skipping "." and
// "..": a regular file goes to the sink when add_files is set; a directory is
// first walked (when recurse is set, with depth - 1) and then goes to the sink
// when add_directories is set, so its contents come before it.  A directory
// reached through a link or reparse point, or one already on the path being
// walked, is never entered (it still goes to the sink), so links back into
// the tree cannot make the walk loop; a file reached through a link is taken,
// a link whose target is gone, or that leads round to itself, is counted
// as a link.
// Entries of any other kind (devices, FIFOs) are skipped and counted as not
// regular files; entries whose status
// cannot be read, whose name cannot be stored or whose path is too long are
// skipped and counted.  Nothing happens when depth is 0 or less or the
// directory cannot be listed.  Answers false when the stop flag ended the walk.
bool WalkDirectory(const std::string &directory, const WalkOptions &options, int depth,
                   const EntrySink &sink);

}  // namespace walk

#endif
