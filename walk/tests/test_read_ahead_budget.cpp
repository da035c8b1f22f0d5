// The read-ahead budget: what holds a helper back and what does not.
#include "walk/listing_ahead.h"
#include "walk/read_ahead_budget.h"

#include <gtest/gtest.h>

using walk::ReadAheadBudget;

namespace {

constexpr size_t kRoom = 4096;
constexpr size_t kMost = 8 * kRoom;

TEST(ReadAheadBudget, EntriesFarAheadNeverHoldBackWhatTheWalkNeedsFirst) {
    ReadAheadBudget budget(kRoom, kMost);
    budget.listed({7}, kRoom / 2);  // helpers ran ahead to the eighth top directory
    budget.listed({9, 2}, kRoom);   // and into the tenth
    EXPECT_TRUE(budget.may_list({1, 4}));   // before both: the walk needs it first
    EXPECT_TRUE(budget.may_list({7, 0}));   // inside the first, before the second
    EXPECT_FALSE(budget.may_list({9, 3}));  // behind both
}

TEST(ReadAheadBudget, HeldBackUntilHalfTheRoomBeforeIsFree) {
    ReadAheadBudget budget(kRoom, kMost);
    budget.listed({1}, kRoom / 2 + 1);
    budget.listed({2}, kRoom / 2);
    EXPECT_TRUE(budget.may_list({1, 5}));  // only the first lies before it
    EXPECT_FALSE(budget.may_list({3}));
    EXPECT_TRUE(budget.held_back());
    budget.taken({9});                     // never listed: changes nothing
    EXPECT_FALSE(budget.may_list({3}));
    budget.listed({2, 1}, 1);
    budget.taken({1});                     // under the room, not yet half free
    EXPECT_FALSE(budget.room_again({3}));
    EXPECT_FALSE(budget.may_list({3}));
    budget.taken({2});
    EXPECT_TRUE(budget.room_again({3}));
    EXPECT_TRUE(budget.may_list({3}));
    EXPECT_FALSE(budget.held_back());
    EXPECT_EQ(budget.ready(), 1u);
}

TEST(ReadAheadBudget, AllEntriesReadyAreCappedWhereverTheyLie) {
    ReadAheadBudget budget(kRoom, kMost);
    for (uint32_t n = 0; n < 8; ++n) budget.listed({100 + n}, kRoom);
    EXPECT_FALSE(budget.may_list({1}));
    budget.taken({100});
    budget.taken({101});
    budget.taken({102});
    EXPECT_FALSE(budget.may_list({1}));  // 5 rooms ready: more than half the cap
    budget.taken({103});
    EXPECT_TRUE(budget.may_list({1}));
}

}  // namespace

namespace {

TEST(ListingHelpers, ChosenFromTheProcessorsEachWalkShares) {
    struct Case {
        unsigned processors, walks, helpers;
    } cases[] = {
        {0, 1, 0},  {1, 1, 0},   {2, 1, 0},  // one helper alone only slows the walk
        {3, 1, 2},  {4, 1, 3},   {8, 1, 7},  {15, 1, 7}, {64, 1, 7},
        {4, 2, 0},  {6, 2, 2},   {15, 2, 6}, {64, 2, 7}, {8, 0, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk::listing_helpers_for(c.processors, c.walks), c.helpers)
            << c.processors << " processors, " << c.walks << " walks";
}

}  // namespace
