#ifndef TARVIK32_LIST_LABEL_H
#define TARVIK32_LIST_LABEL_H

#include <windows.h>

namespace tarvik {

enum class LabelKind {
    SavedOrLoadedFile = 1,  // the file's path and creation time
    ScanTime = 2,           // the current date and time
};

// Sets a list label (IDC_MASTER_LABEL or IDC_SLAVE_LABEL) to what its list
// now holds.
void set_list_label(HWND dialog, int edit_id, const char *file_path, LabelKind kind);

}  // namespace tarvik

#endif
