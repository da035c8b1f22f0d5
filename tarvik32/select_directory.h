// The comparer's directory chooser: the shared chooser (directory_chooser.h)
// painting the comparer's logo, bitmap 108.
#ifndef TARVIK32_SELECT_DIRECTORY_H
#define TARVIK32_SELECT_DIRECTORY_H

#include <windows.h>

#include "ui/directory_chooser.h"

namespace tarvik {

using ui::ChooserLogo;
using ui::kDirectoryBufferSize;
using ui::SelectDirectory;

// buffer (kDirectoryBufferSize bytes) holds the initial file name ("*") on
// entry and the chosen directory when the user confirms: answers 0 then, -1
// when cancelled (the buffer is left as it was).
int SelectDirectory(HWND owner, char *buffer);

}  // namespace tarvik

#endif
