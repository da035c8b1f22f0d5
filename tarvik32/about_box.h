#ifndef TARVIK32_ABOUT_BOX_H
#define TARVIK32_ABOUT_BOX_H

#include <windows.h>

namespace tarvik {

// Runs the About box (dialog 112), owned by owner (may be null); answers 0.
INT_PTR run_about_box(HWND owner);

}  // namespace tarvik

#endif
