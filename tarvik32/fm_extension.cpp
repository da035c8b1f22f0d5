// The File Manager extension entry.  File Manager's events are answered once
// the extension is built; until then every event is declined.
#include "tarvik32.h"

extern "C" LONG WINAPI FMExtensionProc(HWND, WORD, LONG) { return 0; }
