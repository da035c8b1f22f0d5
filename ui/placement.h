// Where a window goes when it is centred on the screen.
#ifndef UI_PLACEMENT_H
#define UI_PLACEMENT_H

namespace ui {

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window rectangle (screen coordinates) moved to the middle of a screen
// of the given size, its size kept.  A window larger than the screen gets a
// negative position; halves are truncated toward zero.
Placement centred_on_screen(int left, int top, int right, int bottom, int screen_width,
                            int screen_height);

}  // namespace ui

#endif
