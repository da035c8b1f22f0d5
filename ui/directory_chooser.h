// The directory chooser: the system's old-style file-open dialog with only
// its directory and drive lists showing and the opening library's logo drawn
// into it.  Each library links its own copy, with its own chooser state.
#ifndef UI_DIRECTORY_CHOOSER_H
#define UI_DIRECTORY_CHOOSER_H

#include <windows.h>

#include <cstddef>

namespace ui {

constexpr size_t kDirectoryBufferSize = 256;

// The logo the chooser paints: a bitmap resource of the opening library.
struct ChooserLogo {
    HINSTANCE instance;
    int bitmap_id;
};

// buffer (kDirectoryBufferSize bytes) holds the initial file name ("*") on
// entry and the chosen directory when the user confirms: answers 0 then, -1
// when cancelled or without a buffer (the buffer is left as it was).  A
// drive's root comes back as the letter and colon alone ("C:").  A folder the
// user highlighted in the directory list without opening it is the one OK
// takes; otherwise the folder the chooser shows.
int SelectDirectory(HWND owner, char *buffer, const ChooserLogo &logo);
UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace ui

#endif
