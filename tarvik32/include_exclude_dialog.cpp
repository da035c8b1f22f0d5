// Dialog 113, "Include/Exclude dialog": the three filter lists, one entry a
// line.  What a line means and how the lists are stored is the core's
// (compare/filter_lines.h, compare/filter_tables.h); this file moves the texts
// between the edits and the base, asks before it stores lists that leave out
// every file or take none, and tells the user what did not go in.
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

// A drive's root among the excluded directories leaves out every file:
// kept only when the user says so.
void ask_about_root_directories(HWND dialog, std::string &directories) {
    std::vector<std::string> roots = compare::root_directory_lines(directories);
    if (roots.empty()) return;
    std::string named;
    for (const std::string &root : roots) named += (named.empty() ? "" : ", ") + root;
    std::string text = "The excluded directories hold the root of a drive (" + named +
                       "): it leaves out every file on every drive.\n\n"
                       "Yes: keep it in the list.\nNo: take it out of the list.";
    if (MessageBoxA(dialog, text.c_str(), kWarrningCaption, MB_YESNO | MB_ICONQUESTION) == IDNO)
        directories = compare::without_root_directory_lines(directories);
}

// An include list emptied in an existing base lets no file pass: stored only
// when the user says so, else *.* takes its place.
void ask_about_empty_include_list(HWND dialog, compare::FilterTexts &texts) {
    if (!compare::store_empties_include_list(dialog_state().base_cursor, texts)) return;
    const char text[] = "The include list is empty: no file will be scanned.\n\n"
                        "Yes: store *.* (every file) in its place.\nNo: keep the empty list.";
    if (MessageBoxA(dialog, text, kWarrningCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) texts.included = "*.*";
}

void on_ok(HWND dialog) {
    DialogState &m = dialog_state();
    compare::FilterTexts texts{ui::control_text(dialog, IDC_EXCLUDED_DIRECTORIES),
                      ui::control_text(dialog, IDC_EXCLUDED_FILES),
                      ui::control_text(dialog, IDC_INCLUDED_FILES)};
    if (m.base_cursor == 0) open_filter_base_once(dialog);  // no client could be had at the start
    ask_about_root_directories(dialog, texts.directories);
    ask_about_empty_include_list(dialog, texts);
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

// The engine's own words for a base it cannot load, and which file it is.
void report_too_large_base(HWND owner, const std::string &path) {
    std::string text =
        "No More Memory Avaible to load datas\n" + path + "\nIts filters do not apply: every file is scanned.";
    MessageBoxA(owner, text.c_str(), kEngineErrorCaption, MB_OK | MB_ICONERROR);
}

std::string current_directory() {
    std::vector<char> buffer(32768, '\0');
    uint32_t length = platform::current_directory(buffer.data(), static_cast<uint32_t>(buffer.size()));
    return std::string(buffer.data(), length);
}

}  // namespace

void open_filter_base_once(HWND owner) {
    DialogState &m = dialog_state();
    if (m.base_status == TB_OK) return;
    if (m.base_path.empty()) {
        std::string directory = current_directory();
        m.base_path = directory.empty() ? compare::kFilterBaseFile : compare::filter_base_path(directory);
    }
    m.base_status = compare::open_filter_base(m.base_cursor, m.base_path);
    if (m.base_status == compare::kFilterBaseTooLarge && !m.base_too_large_reported) {
        m.base_too_large_reported = true;  // every later opening tries again, silently
        report_too_large_base(owner, m.base_path);
    }
}

INT_PTR run_include_exclude_dialog(HWND owner) {
    return ui::run_dialog(module().instance, IDD_INCLUDE_EXCLUDE, owner, kHandlers);
}

}  // namespace tarvik
