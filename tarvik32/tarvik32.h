/*
 * tarvik32 — the directory comparer: its exports.
 *
 * TARVIK32_DlgBox (ordinal 1) runs the main dialog "Folvane" and answers its
 * end code (1 after a normal close, -1 when the dialog cannot be created).
 * A process has one main dialog at a time: while one is open, a second call
 * brings it to the front and answers 0 at once.
 * GetInstDllInstance (ordinal 3) answers the library's module instance.
 * FMExtensionProc (ordinal 4) is the File Manager extension entry; it is
 * exported under that name from tarvik_fm_extension_proc.  Its parameter
 * carries the event's record: File Manager declares it LONG, which is an
 * LPARAM in a 32-bit process; a 64-bit File Manager passes a 64-bit LPARAM,
 * so the entry takes one (the system's wfext.h still says LONG, which would
 * cut the record's address in two).
 */
#ifndef TARVIK32_H
#define TARVIK32_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

int TARVIK32_DlgBox(void);
HINSTANCE GetInstDllInstance(void);
LONG WINAPI tarvik_fm_extension_proc(HWND file_manager, WORD message, LPARAM param);

#ifdef __cplusplus
}
#endif

#endif
