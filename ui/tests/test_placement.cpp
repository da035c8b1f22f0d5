/*
 * Checks the centring arithmetic with plain numbers, so no window is needed.
 */
#include <gtest/gtest.h>

#include "ui/placement.h"

namespace ui {
namespace {

TEST(Placement, CentresAndKeepsTheSize) {
    // The leftover space is 1024 - 100 = 924 across and 768 - 50 = 718 down, halved to 462 and
    // 359.
    Placement p = centred_on_screen(10, 20, 110, 70, 1024, 768);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(p.x, 462);
    EXPECT_EQ(p.y, 359);
}

TEST(Placement, LargerThanTheScreenGoesNegativeTruncatingTowardZero) {
    Placement p = centred_on_screen(0, 0, 1101, 801, 1024, 768);
    EXPECT_EQ(p.x, -38);  // -77 / 2
    EXPECT_EQ(p.y, -16);  // -33 / 2
}

}  // namespace
}  // namespace ui
