// The texts of the list labels (IDC_MASTER_LABEL and IDC_SLAVE_LABEL of the
// main dialog): when a list was scanned (compare::date_text_now), or which
// file it was saved to or loaded from.
#ifndef TARVIK_LABEL_TEXT_H
#define TARVIK_LABEL_TEXT_H

#include <string>

namespace tarvik {

// A saved or loaded list: the file path, a blank and the file's creation
// time in the fixed date form; the path alone when the file's status cannot
// be read.
std::string label_file_text(const std::string &path);

}  // namespace tarvik

#endif
