// The directory chooser: the system's old-style file-open dialog with its
// file controls hidden, so that only the directory and drive lists remain.
#ifndef PELUN32_DIRECTORY_CHOOSER_H
#define PELUN32_DIRECTORY_CHOOSER_H

#include <windows.h>

constexpr int kChooserBufferSize = 256;

// buffer (kChooserBufferSize bytes) holds the initial file name on entry
// ("*") and the chosen directory when the user confirms.  Answers 0 when the
// user confirmed, -1 otherwise (the buffer is then unchanged).  A drive's
// root comes back as the drive letter and colon alone ("C:").
int SelectDirectory(HWND owner, char *buffer);

// The chooser's hook procedure.
UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam);

#endif
