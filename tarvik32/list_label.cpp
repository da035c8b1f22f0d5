/*
 * Writes a list's label: the current date and time for ScanTime, when file_path is ignored,
 * otherwise text made from the path, null counting as empty.
 */
#include "list_label.h"

#include <string>

#include "compare/date_text.h"
#include "logic/label_text.h"

namespace tarvik {

void set_list_label(HWND dialog, int edit_id, const char *file_path, LabelKind kind) {
    std::string text = kind == LabelKind::ScanTime ? compare::date_text_now()
                                                   : label_file_text(file_path ? file_path : "");
    SetDlgItemTextA(dialog, edit_id, text.c_str());
}

}  // namespace tarvik
