// Saving a side's list to a file and loading a list file on a side, with
// the file dialogs, the labels, the count and the buttons they change.
#ifndef TARVIK32_SAVED_LISTS_H
#define TARVIK32_SAVED_LISTS_H

#include <windows.h>

#include "list_sides.h"

namespace tarvik {

// When the side's label shows the chosen file: only once the list is saved,
// or as soon as the file was chosen, also when saving failed ("&Save" of the
// master menu).
enum class SaveLabel { OnSuccess, EvenOnFailure };

// Asks for the file ("*.db") and saves the side's table there; a failed
// save shows the save warning.  Nothing happens when the user cancels.
void save_side_list(HWND dialog, const ListSide &side, SaveLabel label);

// Asks for a list file and loads it as the side's list: the list box, the
// count, the label and the side's buttons follow.  A file that cannot be
// loaded as a list changes nothing and says so.  True when a list was loaded.
bool load_side_list(HWND dialog, const ListSide &side);

}  // namespace tarvik

#endif
