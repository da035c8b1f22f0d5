// The texts of the list labels (IDC_MASTER_LABEL and IDC_SLAVE_LABEL of the
// main dialog): when a list was scanned, or which file it was saved to or
// loaded from.
#ifndef TARVIK_LABEL_TEXT_H
#define TARVIK_LABEL_TEXT_H

#include <ctime>
#include <string>

namespace tarvik {

// The fixed 24-character date form: "Wed Jan  2 03:04:05 2024" (weekday,
// month, day right-aligned in three characters, time, four-digit year).
std::string label_date_text(const std::tm &local_time);
// The current local date and time in that form.
std::string label_date_now();
// A saved or loaded list: the file path, a blank and the file's creation
// time in that form; the path alone when the file's status cannot be read.
std::string label_file_text(const std::string &path);

}  // namespace tarvik

#endif
