// The size scanner library: one modal dialog that measures directory trees.
// Exported by ordinal (the ordinals are fixed; callers bind ScanSize_DlgBox
// by ordinal 4).
#ifndef PELUN32_H
#define PELUN32_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// 1: runs the scanner dialog with no owner window; answers its end code.
INT_PTR WINAPI PackList_DlgBox(void);
// 2: the scanner's dialog procedure; it works on any template that carries
// the control identifiers of resource.h.
INT_PTR CALLBACK PackList_DlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// 3: the library's module instance handle.
HINSTANCE WINAPI GetInstDllInstance(void);
// 4: runs the scanner dialog owned by owner (disabled until it closes);
// answers its end code, 1 when closed normally.
INT_PTR WINAPI ScanSize_DlgBox(HWND owner);

#ifdef __cplusplus
}
#endif

#endif
