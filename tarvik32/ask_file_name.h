// The file-name dialogs of the comparer: the system's save or open dialog,
// listing only the files of one pattern, starting in the folder the last of
// them was left in (at first the start-up directory).
#ifndef TARVIK32_ASK_FILE_NAME_H
#define TARVIK32_ASK_FILE_NAME_H

#include <windows.h>

#include <cstddef>

namespace tarvik {

constexpr size_t kFileNameSize = 256;

// buffer (kFileNameSize bytes) holds a pattern such as "*.txt" on entry and
// the chosen path on return; a name saved without an extension gets the
// pattern's (".txt"), so that the dialog listing the pattern shows it.  A title of "save" in any letter case opens the
// save dialog, any other title the open dialog.  0 when the user confirmed;
// -1 when cancelled or failed, the buffer unchanged.
int AskFileName(HWND owner, char *buffer, const char *title);

// Keeps the current directory as the folder the file dialogs start in, when
// none is kept yet; the main dialog calls it when it opens.
void note_start_up_folder();

}  // namespace tarvik

#endif
