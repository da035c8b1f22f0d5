/*
 * Centres by halving the space left over on each axis; the rectangle's old position affects only
 * its size.
 */
#include "ui/placement.h"

namespace ui {

Placement centred_on_screen(int left, int top, int right, int bottom, int screen_width,
                            int screen_height) {
    Placement place;
    place.width = right - left;
    place.height = bottom - top;
    place.x = (screen_width - place.width) / 2;
    place.y = (screen_height - place.height) / 2;
    return place;
}

}  // namespace ui
