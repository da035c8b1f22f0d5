/*
 * Keeps a bitmap selected in a memory context between load and release, so that each paint is a
 * single copy.
 */
#include "ui/painted_bitmap.h"

namespace ui {

void PaintedBitmap::load(HWND window, HINSTANCE instance, int id) {
    release();
    bitmap_ = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    HDC dc = GetDC(window);
    surface_ = CreateCompatibleDC(dc);
    ReleaseDC(window, dc);
    if (surface_ && bitmap_) surface_default_ = SelectObject(surface_, bitmap_);
}

void PaintedBitmap::paint(HWND window, int x, int y) const {
    // BeginPaint and EndPaint run even with no bitmap: they validate the window, and without them
    // WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BITMAP size;
    if (bitmap_ && surface_ && GetObjectA(bitmap_, sizeof size, &size))
        BitBlt(dc, x, y, size.bmWidth, size.bmHeight, surface_, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
}

void PaintedBitmap::release() {
    if (surface_) {
        // A bitmap cannot be deleted while it is selected into a context, so it is swapped out
        // first.
        if (surface_default_) SelectObject(surface_, surface_default_);
        DeleteDC(surface_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
    surface_ = nullptr;
    surface_default_ = nullptr;
}

}  // namespace ui
