// A bitmap resource painted into a dialog: loaded into a memory surface when
// the dialog starts, copied onto it at every paint, released when it goes.
#ifndef UI_PAINTED_BITMAP_H
#define UI_PAINTED_BITMAP_H

#include <windows.h>

namespace ui {

class PaintedBitmap {
public:
    // Loads bitmap resource id of instance and selects it into a memory
    // surface compatible with window's (a bitmap loaded before is released).
    void load(HWND window, HINSTANCE instance, int id);
    // Answers window's WM_PAINT: draws the bitmap at client position (x, y)
    // at its own size (nothing is drawn when no bitmap is loaded).
    void paint(HWND window, int x, int y) const;
    void release();

private:
    HBITMAP bitmap_ = nullptr;
    HDC surface_ = nullptr;
    HGDIOBJ surface_default_ = nullptr;  // the surface's own bitmap, put back before it goes
};

}  // namespace ui

#endif
