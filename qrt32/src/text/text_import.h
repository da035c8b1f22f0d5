// The loops that apply every record line of a text file to a table.
#ifndef QRT_TEXT_IMPORT_H
#define QRT_TEXT_IMPORT_H

#include "qrt32.h"

#include <string>

namespace qrt {

// ImportASCII2Table, telling apart a text file that could not be opened
// (*opened false) from a last line that replaced a record (both answer -1).
int32_t import_text_file(const char *path, TableInfo *t, int32_t separator, int32_t mode,
                         bool *opened);

// The error file of a text file: its path up to the last "." of its last
// part, then ".ERR"; ".ERR" appended when that part has no dot; "" (none)
// when its last part's only dot begins it.
std::string error_file_path(const std::string &text_path);

}  // namespace qrt

#endif
