// The directory chooser is a file-open dialog that is made to accept the
// file name "ME" in the directory it shows; the chosen directory is what is
// left of the full path once "\ME" is taken off.
#ifndef UI_CHOOSER_PATH_H
#define UI_CHOOSER_PATH_H

#include <cstddef>

namespace ui {

// The name the chooser confirms in the directory shown.
constexpr const char *kChooserFileName = "ME";

// Takes the backslash and "ME" off the end of the path in buffer (a drive's
// root "Z:\ME" leaves "Z:").  A path that does not end so is left as it is:
// the answer is false.
bool strip_chooser_file_name(char *buffer, size_t size);

}  // namespace ui

#endif
