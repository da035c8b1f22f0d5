// How far helpers may list ahead of a walk.  What they list waits in memory
// until the walk's thread hands it out, so the entries ready are capped; but
// only those the walk hands out before it comes to a directory may hold that
// directory back.  Entries listed far ahead (a helper was free while the
// directories in between were not yet known) wait there all the same, and
// counting them would stop the helpers until the walk reaches them, while
// the walk's thread waits, directory by directory, for the very ones it
// needs next.  Internal to the walk; used under the lister's lock.
#ifndef WALK_READ_AHEAD_BUDGET_H
#define WALK_READ_AHEAD_BUDGET_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace walk {

// A directory's place in the walk: its entry's number in each directory
// from the top down; compared as words, earlier is entered first.
using WalkOrder = std::vector<uint32_t>;

class ReadAheadBudget {
public:
    // `entries`: the entries the walk may have ready before the directory it
    // comes to; `most`: all entries ready, however they lie (memory).
    ReadAheadBudget(size_t entries, size_t most) : entries_(entries), most_(most) {}

    // A directory's first piece is listed and waits for the walk.
    void listed(const WalkOrder &order, size_t entries);
    // The walk took it.
    void taken(const WalkOrder &order);
    // Whether a helper may list the directory at `order` now.  Once it
    // answered no, it answers yes again only when half the room is free, so
    // that helpers are not woken for every directory the walk takes.
    bool may_list(const WalkOrder &order);
    // Whether helpers that were told no may try again.
    bool room_again(const WalkOrder &order) const;
    bool held_back() const { return held_back_; }
    size_t ready() const { return ready_; }

private:
    // The entries ready that the walk hands out before it comes to `order`.
    size_t ready_before(const WalkOrder &order) const;

    size_t entries_, most_;
    size_t ready_ = 0;
    bool held_back_ = false;
    std::map<WalkOrder, size_t> waiting_;  // by walk order: the entries of each
};

}  // namespace walk

#endif
