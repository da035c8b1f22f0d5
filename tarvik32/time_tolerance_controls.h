// The two controls of the compare's time tolerance in the table options
// dialog: the window in seconds and the daylight-saving check box.
#ifndef TARVIK32_TIME_TOLERANCE_CONTROLS_H
#define TARVIK32_TIME_TOLERANCE_CONTROLS_H

#include <windows.h>

namespace tarvik {

// Reads the setting from the settings file into the module, and into the
// window's two controls when it has them (the main dialog has none).
void load_time_tolerance(HWND window);
// Takes the setting from the window's controls into the module and the
// settings file (a failed write is not reported: the setting holds for
// this run).
void save_time_tolerance(HWND window);

}  // namespace tarvik

#endif
