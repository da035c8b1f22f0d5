// What every dialog of the library shares: its colours and its place in the
// middle of the screen.
#ifndef PELUN32_DIALOG_LOOK_H
#define PELUN32_DIALOG_LOOK_H

#include <windows.h>

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The place that centres window on the screen at its present size; false
// (and all 0) when the window's rectangle cannot be read.  A window larger
// than the screen gets a negative position.
bool CenterOnScreen(HWND window, WindowPlace &place);

// Moves window to the middle of the screen, keeping its size, and shows it.
void ShowCentred(HWND window);

// The answer to a colour request of the dialog, its static texts and its
// buttons: black text on light grey.
INT_PTR DialogColours(HDC dc);

#endif
