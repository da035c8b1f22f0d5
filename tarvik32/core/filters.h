// The include and exclude filter test of a scan.
#ifndef TARVIK_FILTERS_H
#define TARVIK_FILTERS_H

#include <cstdint>

namespace tarvik {

// True when a file may be taken.  The parts are upper case as a scan splits
// them: the directory without drive (with leading and trailing backslash),
// the name without extension, and the extension with its dot ("" for none).
// The tables "EXDIR", "EXFILE" and "INCLFILE" are looked up under
// base_cursor; a missing table lets every file pass.
bool PassesFilters(int32_t base_cursor, const char *directory, const char *name, const char *extension);

}  // namespace tarvik

#endif
