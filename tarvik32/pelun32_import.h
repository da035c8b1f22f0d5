// The one function the comparer takes from the size scanner, bound by its
// ordinal 4 (pelun32_ordinal.def): runs the scanner dialog owned by owner.
#ifndef TARVIK32_PELUN32_IMPORT_H
#define TARVIK32_PELUN32_IMPORT_H

#include <windows.h>

extern "C" INT_PTR WINAPI ScanSize_DlgBox(HWND owner);

#endif
