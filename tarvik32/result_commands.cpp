// "&Compare", "Dis&play Result", "Search Du&plicates" and "File &Usage".
// Their guards are in place; the work itself comes with the compare, the
// result display, the duplicate search and the file usage search.
#include "commands.h"

namespace tarvik {

void on_compare(HWND) {}
void on_display_result(HWND) {}
void on_search_duplicates(HWND) {}
void on_file_usage(HWND) {}

}  // namespace tarvik
