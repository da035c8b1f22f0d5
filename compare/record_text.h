// Texts made from the fields of file and result records: a field's text
// bounded by its width, a time stamp in the 24-character date form, and the
// description of one file that the zoom dialog shows.
#ifndef COMPARE_RECORD_TEXT_H
#define COMPARE_RECORD_TEXT_H

#include "compare/file_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace compare {

// The text of a fixed-width text field.  A field loaded from a file may fill
// its whole width without an ending zero: the text stops at the width.
inline std::string field_text(const char *field, size_t width) {
    return std::string(field, strnlen(field, width));
}

// A time stamp of a file record (seconds since 1970 UTC, unsigned) as local
// date and time in the 24-character form of the list labels, without a line
// break; "" when the system cannot convert it.
std::string file_date_text(uint32_t seconds);

// One file for the zoom dialog: path, name, size, the three dates and the
// CRC, one per line, lines separated by CR LF.
std::string zoom_file_text(const FileRecord &record);

}  // namespace compare

#endif
