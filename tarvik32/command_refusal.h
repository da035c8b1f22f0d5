#ifndef TARVIK32_COMMAND_REFUSAL_H
#define TARVIK32_COMMAND_REFUSAL_H

#include <windows.h>

namespace tarvik {

// True when the main dialog's command may not run now; its message box, if
// it has one, has then been shown.
bool command_refused(HWND dialog, int command_id);

// The same for a command of the result dialog, its box owned by that dialog.
bool result_command_refused(HWND result_dialog, int command_id);

}  // namespace tarvik

#endif
