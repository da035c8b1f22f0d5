#ifndef TARVIK32_COMMAND_REFUSAL_H
#define TARVIK32_COMMAND_REFUSAL_H

#include <windows.h>

namespace tarvik {

// True when the command may not run now; its message box, if it has one,
// has then been shown.
bool command_refused(HWND dialog, int command_id);

}  // namespace tarvik

#endif
