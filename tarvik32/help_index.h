#ifndef TARVIK32_HELP_INDEX_H
#define TARVIK32_HELP_INDEX_H

#include <windows.h>

namespace tarvik {

// Asks the help engine for the index of "TARVIK.HLP", owned by owner: the
// file beside the comparer library when it is there, else the bare name.
void show_help_index(HWND owner);

}  // namespace tarvik

#endif
