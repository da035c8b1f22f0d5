// Dialog 113, "Include/Exclude dialog": the three filter lists, one entry a
// line.  What a line means and how the lists are stored is the core's
// (compare/filter_lines.h, compare/filter_tables.h); this file moves the texts
// between the edits and the base, and tells the user what did not go in.
#include "include_exclude_dialog.h"

#include "compare/filter_tables.h"
#include "logic/user_texts.h"
#include "dialog_look.h"
#include "module_state.h"
#include "platform/platform.h"
#include "select_directory.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

#include <string>
#include <vector>

namespace tarvik {

namespace {

const int kEdits[] = {IDC_EXCLUDED_DIRECTORIES, IDC_EXCLUDED_FILES, IDC_INCLUDED_FILES};

void show_lists(HWND dialog) {
    for (int id : kEdits) SendDlgItemMessageA(dialog, id, EM_SETLIMITTEXT, compare::kEditTextLimit, 0);
    int32_t cursor = dialog_state().base_cursor;
    if (cursor == 0) return;  // no base: the edits stay empty
    compare::FilterTexts texts = compare::load_filter_texts(cursor);
    SetDlgItemTextA(dialog, IDC_EXCLUDED_DIRECTORIES, texts.directories.c_str());
    SetDlgItemTextA(dialog, IDC_EXCLUDED_FILES, texts.excluded.c_str());
    SetDlgItemTextA(dialog, IDC_INCLUDED_FILES, texts.included.c_str());
}

INT_PTR on_start(HWND dialog, LPARAM) {
    center_and_show(dialog);
    set_class_icon(dialog);
    show_lists(dialog);
    return TRUE;
}

// The chosen directory goes on a line of its own, with its backslash.
void on_browse(HWND dialog) {
    char directory[kDirectoryBufferSize] = "*";
    if (SelectDirectory(dialog, directory) != 0) return;  // cancelled
    std::string text = ui::control_text(dialog, IDC_EXCLUDED_DIRECTORIES);
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += directory;
    if (text.back() != '\\') text += '\\';
    text += "\r\n";
    SetDlgItemTextA(dialog, IDC_EXCLUDED_DIRECTORIES, text.c_str());
}

void report_failed_save(HWND dialog, const std::string &path) {
    std::string text = "The filters could not be saved to the file\n" + path +
                       "\nThey apply until the comparer is closed.";
    MessageBoxA(dialog, text.c_str(), kWarrningCaption, MB_OK | MB_ICONEXCLAMATION);
}

void on_ok(HWND dialog) {
    DialogState &m = dialog_state();
    compare::FilterTexts texts{ui::control_text(dialog, IDC_EXCLUDED_DIRECTORIES),
                      ui::control_text(dialog, IDC_EXCLUDED_FILES),
                      ui::control_text(dialog, IDC_INCLUDED_FILES)};
    if (m.base_cursor == 0) open_filter_base_once();  // no client could be had at the start
    compare::LeftOutLines left_out = store_filter_texts(m.base_cursor, texts);
    if (m.base_cursor != 0) {
        m.base_status = TB_OK;  // the tables are there now; no later opening reloads them
        if (compare::save_filter_base(m.base_cursor, m.base_path) != TB_OK) report_failed_save(dialog, m.base_path);
    }
    std::string report = compare::left_out_lines_report(left_out);
    if (!report.empty()) MessageBoxA(dialog, report.c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    EndDialog(dialog, 1);
}

// "&Cancel" and the close box store nothing.
void on_command(HWND dialog, int id, int) {
    switch (id) {
    case IDC_FILTER_BROWSE: on_browse(dialog); break;
    case IDOK: on_ok(dialog); break;
    case IDCANCEL: EndDialog(dialog, 1); break;
    default: break;
    }
}

const ui::DialogHandlers kHandlers{on_start, on_command, nullptr};

std::string current_directory() {
    std::vector<char> buffer(32768, '\0');
    uint32_t length = platform::current_directory(buffer.data(), static_cast<uint32_t>(buffer.size()));
    return std::string(buffer.data(), length);
}

}  // namespace

void open_filter_base_once() {
    DialogState &m = dialog_state();
    if (m.base_status == TB_OK) return;
    if (m.base_path.empty()) {
        std::string directory = current_directory();
        m.base_path = directory.empty() ? compare::kFilterBaseFile : compare::filter_base_path(directory);
    }
    m.base_status = compare::open_filter_base(m.base_cursor, m.base_path);
}

INT_PTR run_include_exclude_dialog(HWND owner) {
    return ui::run_dialog(module().instance, IDD_INCLUDE_EXCLUDE, owner, kHandlers);
}

}  // namespace tarvik
