// The settings dialog: the table sizes and the time tolerance.  The range
// rules live in the dialogs' portable logic (logic/table_options.h); this
// file moves texts between it and the dialog.
#include "table_options_dialog.h"

#include "logic/table_options.h"
#include "logic/time_tolerance_options.h"
#include "logic/user_texts.h"
#include "time_tolerance_controls.h"
#include "dialog_look.h"
#include "module_state.h"
#include "tarvik32_resource.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

std::string entry_text(HWND window, int id) {
    char text[128] = "";
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

void show_text(HWND window, int id, const std::string &text) {
    if (GetDlgItem(window, id)) SetDlgItemTextA(window, id, text.c_str());
}

void keep_in_module(const TableOptions &options) {
    dialog_state().table_sizes.initial = options.initial_size;
    dialog_state().table_sizes.growth = options.growth;
}

INT_PTR initialise(HWND dialog, LPARAM) {
    center_and_show(dialog);
    LoadTableOptions(dialog);
    return TRUE;
}

// An entry the field cannot hold is refused with a box, and the field gets
// the focus for mending; true when the entry may be stored.
bool entry_taken(HWND dialog, int id, const std::string &refusal) {
    if (refusal.empty()) return true;
    MessageBoxA(dialog, refusal.c_str(), kWarrningCaption, MB_OK | MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, id));
    SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
    return false;
}

bool entries_in_range(HWND dialog) {
    return entry_taken(dialog, IDC_INITIAL_TABLE_SIZE,
                       out_of_range_text(kInitialSizeField, entry_text(dialog, IDC_INITIAL_TABLE_SIZE))) &&
           entry_taken(dialog, IDC_TABLE_GROWTH, out_of_range_text(kGrowthField, entry_text(dialog, IDC_TABLE_GROWTH))) &&
           entry_taken(dialog, IDC_TIME_WINDOW, time_window_refusal(entry_text(dialog, IDC_TIME_WINDOW)));
}

// OK keeps and stores the entries, unless one is out of range: then nothing
// is stored and the dialog stays.  Cancel (and the close box) stores nothing.
void on_command(HWND dialog, int id, int) {
    if (id == IDOK && !entries_in_range(dialog)) return;
    if (id == IDOK) SaveTableOptions(dialog);
    if (id == IDOK || id == IDCANCEL) EndDialog(dialog, 1);
}

const ui::DialogHandlers kHandlers{initialise, on_command, nullptr};

}  // namespace

void LoadTableOptions(HWND window) {
    TableOptionTexts texts = read_table_option_texts(kSettingsFile);
    keep_in_module(options_from_file_texts(texts));
    show_text(window, IDC_INITIAL_TABLE_SIZE, texts.initial_size);
    show_text(window, IDC_TABLE_GROWTH, texts.growth);
    load_time_tolerance(window);
}

void SaveTableOptions(HWND window) {
    TableOptions options = options_from_entries(entry_text(window, IDC_INITIAL_TABLE_SIZE),
                                                entry_text(window, IDC_TABLE_GROWTH));
    keep_in_module(options);
    // A failed write is not reported: the settings hold for this run.
    write_table_options(kSettingsFile, options);
    save_time_tolerance(window);
}

INT_PTR run_table_options_dialog(HWND owner) {
    return ui::run_dialog(module().instance, IDD_TABLE_OPTIONS, owner, kHandlers);
}

}  // namespace tarvik
