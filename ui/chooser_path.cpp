/*
 * Cuts the chooser's file name off a path in place by writing one terminator, once the text is
 * known to end inside the buffer.
 */
#include "ui/chooser_path.h"

#include <cstring>

namespace ui {

bool strip_chooser_file_name(char *buffer, size_t size) {
    if (!buffer || size == 0) return false;
    size_t length = strnlen(buffer, size);
    if (length == size) return false;  // not a terminated text
    const size_t suffix = 3;           // "\ME"
    // The length test comes first, so the unsigned subtractions cannot wrap.
    if (length < suffix || buffer[length - 3] != '\\' ||
        std::strcmp(buffer + length - 2, kChooserFileName) != 0)
        return false;
    buffer[length - suffix] = '\0';
    return true;
}

}  // namespace ui
