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

// Asks for the file and its type and saves the side's files there: as a
// table file (at most 65,535 files; the type shown first when the side
// fits one) or as the comparer's own list file (any number; shown first
// beyond).  A failed or refused save says so in a box and writes nothing.
// Nothing happens when the user cancels.
void save_side_list(HWND dialog, const ListSide &side, SaveLabel label);

// Asks for a list file of either kind (told apart by its signature) and
// loads it as the side's list: the list box, the
// count, the label and the side's buttons follow.  A file that cannot be
// loaded as a list changes nothing and says so.  True when a list was loaded.
bool load_side_list(HWND dialog, const ListSide &side);

}  // namespace tarvik

#endif
