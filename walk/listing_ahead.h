// Reading directory listings ahead of a walk.  Listing a directory and
// reading the status of each entry is most of what a walk costs, and the
// system answers for several directories at once; so a few helper threads
// list the directories the walk will enter next while the walk's own thread
// hands out the entries already listed, in the order a plain walk would.
// Each listed entry comes with the walk's verdict on it (taken, counted as
// lost, entered), made by the same rules wherever it is listed, so the walk
// only plays the verdicts back.  Internal to the walk.
#ifndef WALK_LISTING_AHEAD_H
#define WALK_LISTING_AHEAD_H

#include "walk/read_ahead_budget.h"
#include "walk/walk.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace walk {

struct ListedDirectory;

// One entry of a listing with the walk's verdict on it.  Its path is the
// directory's path and its name: the walk's thread joins them into one
// buffer as it hands the entry out, so that listing ahead allocates no path
// per entry (and the walk frees none made on another thread).
struct ListedEntry {
    platform::DirEntry entry;                 // its status filled in
    uint32_t WalkCounts::*lost = nullptr;     // counted as left out or not entered
    std::shared_ptr<ListedDirectory> child;   // a directory to walk into
    bool to_sink = false;                     // handed to the sink (after the child)
};

// A directory to list, and once listed its entries.  A large directory is
// listed a piece at a time, the walk's thread going on with its listing after
// each piece, so that a walk never holds more than a piece of any directory.
struct ListedDirectory {
    std::string path;
    int depth = 0;                            // as WalkDirectory's: the last level entered is 1
    std::vector<platform::FileIdentity> on_path;  // the known directories from the top to this one
    // Where the walk comes to it: the entry's number in each directory from
    // the top down.  Compared as words, earlier is entered first.
    WalkOrder walk_order;
    uint32_t entries_listed = 0;              // in the pieces before this one
    // Under the lister's lock until the directory is listed:
    enum class State { Waiting, Listing, Listed } state = State::Waiting;
    bool offered = false;                     // to the helpers
    bool given_back = false;                  // by a helper: the walk's thread lists it
    bool counted_ready = false;               // among the entries listed ahead
    // The walk's thread's alone once listed:
    bool opened = false;
    std::vector<ListedEntry> entries;         // the piece listed; "." and ".." left out
    std::unique_ptr<platform::DirListing> rest;  // open while entries remain unlisted
};

class ListingAhead {
public:
    // Starts up to `helpers` threads; none when the system will give none,
    // and then every listing is made by the walk's thread in take().
    ListingAhead(const WalkOptions &options, unsigned helpers);
    ~ListingAhead();  // stops the helpers, after the piece each is listing
    ListingAhead(const ListingAhead &) = delete;
    ListingAhead &operator=(const ListingAhead &) = delete;

    // The directory a walk starts from, at `depth`, with its own identity
    // when known (a link back to it is then a loop).
    std::shared_ptr<ListedDirectory> top(const std::string &path, int depth);
    // Waits until the directory's first piece is listed, listing it here
    // when no helper will.  Its entries are the caller's from then on.
    void take(const std::shared_ptr<ListedDirectory> &directory);
    // Drops the piece the caller is done with and lists the next one, here;
    // false when the directory had no more.
    bool take_next_piece(ListedDirectory &directory);

private:
    void serve();
    std::shared_ptr<ListedDirectory> next_to_list();
    std::shared_ptr<ListedDirectory> first_to_list();
    void list_piece(ListedDirectory &directory) const;
    // `path` is the caller's buffer, kept from entry to entry.
    ListedEntry verdict(const ListedDirectory &directory, platform::DirEntry &&entry, std::string &path) const;
    bool left_out_here(const ListedDirectory &directory, const std::string &name) const;
    // Under the lock: the piece is listed; its subdirectories are offered to
    // the helpers.
    void offer_subdirectories(ListedDirectory &directory);

    const WalkOptions &options_;
    std::mutex lock_;
    std::condition_variable work_, done_;
    // The directories offered, the one the walk comes to first on top.
    struct EnteredLater {
        bool operator()(const std::shared_ptr<ListedDirectory> &a, const std::shared_ptr<ListedDirectory> &b) const {
            return a->walk_order > b->walk_order;
        }
    };
    std::priority_queue<std::shared_ptr<ListedDirectory>, std::vector<std::shared_ptr<ListedDirectory>>, EnteredLater>
        to_list_;
    std::shared_ptr<ListedDirectory> wanted_;  // the walk waits for it
    ReadAheadBudget budget_;     // the entries listed by helpers, not yet taken by the walk
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

// The walk's stop flag is set: the walk and the helpers end.
bool stop_requested(const WalkOptions &options);

// The helpers a walk starts unless told otherwise: the walks running at once
// share the processors, and each takes one fewer than its share, at most
// seven; none where its share is below three processors.
unsigned listing_helpers_for(unsigned processors, unsigned walks_at_once);
unsigned default_listing_helpers(unsigned walks_at_once);

}  // namespace walk

#endif
