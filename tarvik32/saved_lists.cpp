#include "saved_lists.h"

#include "ask_file_name.h"
#include "compare/list_files.h"
#include "list_label.h"
#include "module_state.h"
#include "scan_worker.h"
#include "logic/user_texts.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

void show_file_label(HWND dialog, const ListSide &side, const char *path) {
    set_list_label(dialog, side.label, path, LabelKind::SavedOrLoadedFile);
}

void show_loaded_lines(HWND dialog, const ListSide &side) {
    if (dialog_state().fill_list) {
        fill_list_from_table(dialog, side.list, side.table);
        return;
    }
    ui::fill_list_box(GetDlgItem(dialog, side.list), {"Loaded!"});
}

}  // namespace

void save_side_list(HWND dialog, const ListSide &side, SaveLabel label) {
    char path[kFileNameSize] = "*.db";
    if (AskFileName(dialog, path, "Save") != 0) return;
    const bool saved = compare::save_list(compare::kListCursor, side.table, path) == TB_OK;
    if (saved || label == SaveLabel::EvenOnFailure) show_file_label(dialog, side, path);
    if (!saved)
        MessageBoxA(dialog, "Could not save !/ Disk full or write protected", kWarrningCaption,
                    MB_OK | MB_ICONWARNING);
}

bool load_side_list(HWND dialog, const ListSide &side) {
    char path[kFileNameSize] = "*.db";
    if (AskFileName(dialog, path, "Open") != 0) return false;
    compare::LoadedList loaded = compare::load_list(compare::kListCursor, path, side.table);
    if (!loaded.loaded) {
        const std::string text = loaded.fault.empty() ? std::string("Could not load !/ Not a list file or unreadable")
                                                      : "Could not load !/ " + std::string(path) + ": " + loaded.fault;
        MessageBoxA(dialog, text.c_str(), kWarrningCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    show_loaded_lines(dialog, side);
    enable_group(dialog, side, false);
    SetDlgItemInt(dialog, side.count, loaded.records, FALSE);
    show_file_label(dialog, side, path);
    return true;
}

}  // namespace tarvik
