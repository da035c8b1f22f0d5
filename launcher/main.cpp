// The launcher: runs the comparer's main dialog and ends with its end code
// (1 after a normal close, -1 when the dialog could not be created).  The
// arguments of WinMain, the command line included, are not used.
#include <windows.h>

#include "tarvik32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return TARVIK32_DlgBox(); }
