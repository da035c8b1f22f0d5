#ifndef TARVIK32_HELP_INDEX_H
#define TARVIK32_HELP_INDEX_H

#include <windows.h>

#include <string>

namespace tarvik {

// True when "TARVIK.HLP" lies in the comparer's directory module_dir.
bool help_file_beside(const std::string &module_dir);

// Asks the help engine for the index of "TARVIK.HLP", owned by owner: the
// file beside the comparer library when it is there, else the bare name.
void show_help_index(HWND owner);

}  // namespace tarvik

#endif
