#include "walk/read_ahead_budget.h"

namespace walk {

void ReadAheadBudget::listed(const WalkOrder &order, size_t entries) {
    waiting_[order] += entries;
    ready_ += entries;
}

void ReadAheadBudget::taken(const WalkOrder &order) {
    const auto found = waiting_.find(order);
    if (found == waiting_.end()) return;
    ready_ -= found->second;
    waiting_.erase(found);
}

// Helpers list in the walk's order but for the few they ran ahead with, so
// the entries at or after `order` are few: counted from the far end.
size_t ReadAheadBudget::ready_before(const WalkOrder &order) const {
    size_t after = 0;
    for (auto last = waiting_.rbegin(); last != waiting_.rend() && !(last->first < order); ++last)
        after += last->second;
    return ready_ - after;
}

bool ReadAheadBudget::room_again(const WalkOrder &order) const {
    return ready_ <= most_ / 2 && ready_before(order) <= entries_ / 2;
}

bool ReadAheadBudget::may_list(const WalkOrder &order) {
    if (held_back_ && !room_again(order)) return false;
    held_back_ = ready_ >= most_ || ready_before(order) >= entries_;
    return !held_back_;
}

}  // namespace walk
