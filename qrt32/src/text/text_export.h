// Exporting tables as text files of delimited record lines.
#ifndef QRT_TEXT_EXPORT_H
#define QRT_TEXT_EXPORT_H

#include <string>

namespace qrt {

// The text file of a table in the current directory: the first 8 characters
// of its name (either name form) and ".TXT".  Characters that would make the
// name reach another directory or device become "_".
std::string table_text_file(const char *table);

}  // namespace qrt

#endif
