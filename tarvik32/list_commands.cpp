// Add, Delete and Reset of the master and slave lists.
#include <windows.h>

#include "commands.h"
#include "delete_lines.h"
#include "file_lines_box.h"
#include "list_sides.h"
#include "module_state.h"
#include "qrt32.h"
#include "select_directory.h"
#include "status_bar.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

// Serves both Add buttons: the chosen path is appended as one more line with no look for a
// duplicate, and cancelling leaves the list untouched.
void add_directory(HWND dialog, const ListSide &side) {
    char directory[kDirectoryBufferSize] = "*";
    if (SelectDirectory(dialog, directory) != 0) return;  // cancelled
    HWND list = GetDlgItem(dialog, side.list);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(directory));
    // A list box does not adjust its horizontal scroll range when a string is added, so a long
    // path could not be scrolled into view without this.
    ui::widen_horizontal_extent(list, directory);
}

// Empties the list and drops its table: the side starts afresh.
void reset_side(HWND dialog, const ListSide &side) {
    ui::fill_list_box(side_lines_box(dialog, side), {});
    CloseTable(compare::kListCursor, side.table);
    keep_side_list(side, nullptr);
    enable_group(dialog, side, true);
    SetDlgItemTextA(dialog, side.count, "0");
    SetDlgItemTextA(dialog, side.label, "");
    set_status_text(dialog_state().status_bar, kStatusPane1, "");
}

}  // namespace

void on_master_add(HWND dialog) { add_directory(dialog, kMasterSide); }
void on_slave_add(HWND dialog) { add_directory(dialog, kSlaveSide); }
void on_master_delete(HWND dialog) { delete_selected_lines(dialog, kMasterSide.list); }
void on_slave_delete(HWND dialog) { delete_selected_lines(dialog, kSlaveSide.list); }
void on_master_reset(HWND dialog) { reset_side(dialog, kMasterSide); }
void on_slave_reset(HWND dialog) { reset_side(dialog, kSlaveSide); }

}  // namespace tarvik
