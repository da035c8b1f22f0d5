/*
 * Checks the stripping of the chooser's name from full paths, on texts that end in it, texts that
 * do not, and a buffer without a terminator.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "ui/chooser_path.h"

namespace ui {
namespace {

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
    // Each path is copied to a writable buffer, since stripping works in place; refused paths must
    // come back unchanged.
    for (const auto &c : cases) {
        char buffer[256];
        snprintf(buffer, sizeof buffer, "%s", c.path);
        EXPECT_EQ(strip_chooser_file_name(buffer, sizeof buffer), c.stripped) << c.path;
        EXPECT_STREQ(buffer, c.directory) << c.path;
    }
}

TEST(ChooserPath, AnUnterminatedBufferIsLeftAlone) {
    // All four bytes are text, so the scan reaches the buffer's size without finding an end.
    char buffer[4] = {'A', '\\', 'M', 'E'};
    EXPECT_FALSE(strip_chooser_file_name(buffer, sizeof buffer));
    EXPECT_EQ(buffer[3], 'E');
}

}  // namespace
}  // namespace ui
