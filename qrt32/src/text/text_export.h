// Exporting tables as text files of delimited record lines.
#ifndef QRT_TEXT_EXPORT_H
#define QRT_TEXT_EXPORT_H

#include "qrt32.h"

#include <cstdint>
#include <string>

namespace qrt {

// Writes every record of the table as a line of `path` (a plain path),
// replacing the file only once every line was written.  Answers 0, the
// last failed field conversion, or the failure of the save.
int32_t export_table(TableInfo *table, const char *path, int32_t separator);

// The same for a member of a whole-base export: in the engine's exact text
// (src/text/exact_text.h) when plain text would not give every record back.
int32_t export_base_member(TableInfo *table, const char *path, int32_t separator);

// The text file of a table in the current directory: the first 8 characters
// of its name (either name form) and ".TXT".  Characters that would make the
// name reach another directory or device become "_".
std::string table_text_file(const char *table);

}  // namespace qrt

#endif
