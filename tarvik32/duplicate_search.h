// "Search Du&plicates": the duplicate search in the master list, on the
// dialog thread, ending in the result dialog.
#ifndef TARVIK32_DUPLICATE_SEARCH_H
#define TARVIK32_DUPLICATE_SEARCH_H

#include <windows.h>

#include <cstdint>

namespace tarvik {

// Searches the master table into the output table, shows the timing box (or
// the empty-master box) and opens the result dialog, nested on this thread.
// Duplicates are always found on the file name alone: key_fields is not used.
// Always answers 1.
int DuplicateSearch(HWND dialog, int32_t cursor, int32_t key_fields, const char *output, const char *master);

}  // namespace tarvik

#endif
