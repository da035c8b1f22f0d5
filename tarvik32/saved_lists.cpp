/*
 * Moves a side's files between memory and disk in two formats, the table file and the comparer's
 * own list file. Saving yields a refusal text, empty on success, which decides both the label and
 * the warning box. Loading picks its reader by the file's signature and leaves the files either in
 * the side's table or in a list in memory. The loaders settle that storage first, because the list
 * box and the count are then filled from the side.
 */
#include "saved_lists.h"

#include <cstdio>
#include <memory>
#include <string>

#include "ask_file_name.h"
#include "compare/list_case.h"
#include "compare/list_check.h"
#include "compare/list_file.h"
#include "compare/list_files.h"
#include "compare/side_files.h"
#include "file_lines_box.h"
#include "list_label.h"
#include "module_state.h"
#include "scan_worker.h"
#include "logic/user_texts.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

constexpr char kSaveFailed[] = "Could not save !/ Disk full or write protected";

void show_file_label(HWND dialog, const ListSide &side, const char *path) {
    set_list_label(dialog, side.label, path, LabelKind::SavedOrLoadedFile);
}

// With filling turned off, the box gets the single line "Loaded!" in place of the files.
void show_loaded_lines(HWND dialog, const ListSide &side) {
    if (dialog_state().fill_list) {
        fill_list_from_side(dialog, side);
        return;
    }
    ui::fill_list_box(side_lines_box(dialog, side), {"Loaded!"});
}

void warn(HWND dialog, const std::string &text) {
    MessageBoxA(dialog, text.c_str(), kWarrningCaption, MB_OK | MB_ICONWARNING);
}

std::string too_many_for_a_table_text(uint32_t files) {
    // The sentence stays well under 256 characters even with a ten-digit count, so snprintf does
    // not cut it.
    char text[256];
    std::snprintf(text, sizeof text,
                  "Not saved: the list holds %u files, and a table file holds at most 65535. "
                  "Save it with the file type \"List file (*.lst)\" to keep them all.",
                  static_cast<unsigned>(files));
    return text;
}

// Writes the side's files in the comparer's own list format; a side kept
// in its table is read into a list for it.  0 when written.
int32_t save_as_list_file(const ListSide &side, const std::string &path, std::string &fault) {
    // A null side_list means the files are in the side's table. They are then read into a
    // temporary list that goes when the function returns, and the side stays in its table.
    if (const compare::FileList *files = side_list(side)) return compare::write_list_file(*files, path, &fault);
    compare::FileList copy;
    compare::table_into_list(GetTableInfo(compare::kListCursor, side.table), copy);
    return compare::write_list_file(copy, path, &fault);
}

// Saves the side in the chosen format: "" when written, else what the box
// says (nothing was written then).
std::string save_in_format(const ListSide &side, const std::string &path, ListFileType type) {
    // Two of the writer's answers get a text of their own; another nonzero answer becomes the
    // general save warning.
    if (type == ListFileType::List) {
        std::string fault;
        const int32_t written = save_as_list_file(side, path, fault);
        if (written == compare::kListTooManyVolumes) return "Not saved: the files lie on more volumes than a list file holds.";
        if (written == compare::kListNotLoadable) return "Not saved: the list could not be loaded again (" + fault + ").";
        return written == 0 ? "" : kSaveFailed;
    }
    // A side kept as a list has its table closed, so this refusal must come before the table is
    // looked up below.
    if (side_list(side)) return too_many_for_a_table_text(side_file_count(side));
    // The records are checked before writing, so that a list found implausible is refused and not
    // saved; record 0 means that none was found.
    const compare::ListFault fault = compare::first_implausible_record(GetTableInfo(compare::kListCursor, side.table));
    if (fault.record != 0) return "Not saved: the list could not be loaded again (" + compare::fault_text(fault) + ").";
    return compare::save_list(compare::kListCursor, side.table, path) == TB_OK ? "" : kSaveFailed;
}

// A list file of the comparer's own: within the table limit it becomes the
// side's table, as a scan of those files leaves it; beyond, the side's list.
bool load_list_file(HWND dialog, const ListSide &side, const std::string &path) {
    // The file is read into a fresh list, so a failed read returns with the side's present files
    // still in place.
    auto files = std::make_unique<compare::FileList>();
    const compare::ListReadResult read = compare::read_list_file(path, *files);
    std::string why;
    switch (read.status) {
    case compare::ListRead::Loaded: break;
    case compare::ListRead::Damaged: why = "a damaged list file: " + read.reason; break;
    case compare::ListRead::NoMemory: why = "out of memory"; break;
    case compare::ListRead::NotAList:
    case compare::ListRead::Unreadable: why = "not a list file, or unreadable"; break;
    }
    if (!why.empty()) {
        warn(dialog, "Could not load !/ " + path + ": " + why);
        return false;
    }
    // The dialogs compare and show names without case: a list's names as a
    // scan takes a tree's.
    compare::fold_list_case(*files);
    files->forget_found_case();
    // A local copy goes to the call, so the dialog's own settings stay as they are.
    compare::TableSizes sizes = dialog_state().table_sizes;
    // Over the limit the table is not tried at all. When list_into_table answers false, the files
    // stay in the list too.
    if (files->size() <= compare::kTableRecordLimit &&
        compare::list_into_table(compare::kListCursor, side.table, *files, sizes)) {
        files.reset();
    }
    // Null after the reset above, which marks the table as the holder of the side's files;
    // otherwise the side takes ownership of the list.
    keep_side_list(side, std::move(files));
    return true;
}

// An empty fault gives the general text; a fault with words is shown after the path.
bool load_table_file(HWND dialog, const ListSide &side, const std::string &path) {
    compare::LoadedList loaded = compare::load_list(compare::kListCursor, path, side.table);
    if (!loaded.loaded) {
        warn(dialog, loaded.fault.empty() ? std::string("Could not load !/ Not a list file or unreadable")
                                          : "Could not load !/ " + path + ": " + loaded.fault);
        return false;
    }
    compare::fold_table_case(compare::kListCursor, side.table);
    // Drops a list the side may still hold from before. Left in place, side_list would go on
    // answering with the old files instead of the new table.
    keep_side_list(side, nullptr);
    return true;
}

}  // namespace

void save_side_list(HWND dialog, const ListSide &side, SaveLabel label) {
    char path[kFileNameSize];
    // The format the side is held in is offered first; the type the dialog hands back decides how
    // it is saved.
    ListFileType type = side_list(side) ? ListFileType::List : ListFileType::Table;
    if (ask_list_save_name(dialog, path, type) != 0) return;
    const std::string refused = save_in_format(side, path, type);
    // With EvenOnFailure the label names the chosen file even if nothing was written, and it is
    // set before the warning box opens.
    if (refused.empty() || label == SaveLabel::EvenOnFailure) show_file_label(dialog, side, path);
    if (!refused.empty()) warn(dialog, refused);
}

bool load_side_list(HWND dialog, const ListSide &side) {
    char path[kFileNameSize];
    if (ask_list_open_name(dialog, path) != 0) return false;
    // Each loader shows its own box on failure, so a false answer needs no further message here.
    const bool loaded = compare::has_list_signature(path) ? load_list_file(dialog, side, path)
                                                           : load_table_file(dialog, side, path);
    if (!loaded) return false;
    show_loaded_lines(dialog, side);
    enable_group(dialog, side, false);
    SetDlgItemInt(dialog, side.count, side_file_count(side), FALSE);
    show_file_label(dialog, side, path);
    return true;
}

}  // namespace tarvik
