/*
 * Checks two pure calculations without a window: where a rectangle lands when centred on a screen,
 * and how a chooser's placeholder name is cut off a path in place.
 */
#include <gtest/gtest.h>

#include "core/chooser_path.h"
#include "core/placement.h"

namespace tarvik {
namespace {

TEST(Placement, CentresAndKeepsTheSize) {
    // The size comes from the edges, 110 - 10 and 70 - 20; then x is (1024 - 100) / 2 = 462 and y
    // is (768 - 50) / 2 = 359.
    Placement p = centred_on_screen(10, 20, 110, 70, 1024, 768);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(p.x, 462);
    EXPECT_EQ(p.y, 359);
}

TEST(Placement, LargerThanTheScreenGoesNegativeTruncatingTowardZero) {
    Placement p = centred_on_screen(0, 0, 1101, 801, 1024, 768);
    // Rounding down, as a right shift does, would give -39 here.
    EXPECT_EQ(p.x, -38);  // -77 / 2
    EXPECT_EQ(p.y, -16);  // -33 / 2
}

TEST(ChooserPath, TakesTheNameOffTheDirectoryShown) {
    struct {
        const char *path;
        const char *directory;
        bool stripped;
    } cases[] = {
        {"Z:\\tmp\\data\\ME", "Z:\\tmp\\data", true},
        {"C:\\ME", "C:", true},           // a drive's root: letter and colon
        {"ME", "ME", false},              // nothing before the name
        {"Z:\\tmp\\HOME", "Z:\\tmp\\HOME", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        char buffer[256];
        snprintf(buffer, sizeof buffer, "%s", c.path);
        EXPECT_EQ(strip_chooser_file_name(buffer, sizeof buffer), c.stripped) << c.path;
        EXPECT_STREQ(buffer, c.directory) << c.path;
    }
}

TEST(ChooserPath, AnUnterminatedBufferIsLeftAlone) {
    // No terminating null within the four bytes: the size must bound the search, and nothing may
    // be written.
    char buffer[4] = {'A', '\\', 'M', 'E'};
    EXPECT_FALSE(strip_chooser_file_name(buffer, sizeof buffer));
    EXPECT_EQ(buffer[3], 'E');
}

}  // namespace
}  // namespace tarvik
