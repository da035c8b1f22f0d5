// The directory chooser: the system's old-style file-open dialog with only
// its directory and drive lists showing.
#ifndef TARVIK32_SELECT_DIRECTORY_H
#define TARVIK32_SELECT_DIRECTORY_H

#include <windows.h>

namespace tarvik {

constexpr size_t kDirectoryBufferSize = 256;

// buffer (kDirectoryBufferSize bytes) holds the initial file name ("*") on
// entry and the chosen directory when the user confirms: answers 0 then, -1
// when cancelled (the buffer is left as it was).
int SelectDirectory(HWND owner, char *buffer);
UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace tarvik

#endif
