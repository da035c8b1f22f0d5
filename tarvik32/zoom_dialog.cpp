#include "zoom_dialog.h"

#include <string>

#include "compare/record_text.h"
#include "dialog_look.h"
#include "module_state.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

// What one zoom dialog shows: its tables and the record on display.
struct Zoom {
    compare::DisplayedResults tables;
    uint16_t record;
};

Zoom &zoom_of(HWND dialog) { return *reinterpret_cast<Zoom *>(GetWindowLongPtrA(dialog, GWLP_USERDATA)); }

TableInfo *table(const Zoom &zoom, const std::string &name) {
    return GetTableInfo(zoom.tables.cursor, name.c_str());
}

// Shows the file a result names in one of the sides as it is now; empty
// when the side has no such file.
void show_file(HWND dialog, int edit, const compare::SideFiles &side, uint32_t position) {
    SetDlgItemTextA(dialog, edit, "");
    compare::FileRecord file;
    if (side.file_at(position, file)) SetDlgItemTextA(dialog, edit, compare::zoom_file_text(file).c_str());
}

// Shows record n; a missing table or record changes nothing.
void show_record(HWND dialog, uint16_t n) {
    Zoom &zoom = zoom_of(dialog);
    TableInfo *displayed = table(zoom, zoom.tables.displayed);
    if (!displayed || n == 0 || n > TbGetNbRecs(displayed)) return;
    const compare::ResultRecord *result = compare::result_record_at(displayed, n);
    if (!result) return;
    zoom.record = n;
    SetDlgItemTextA(dialog, IDC_ZOOM_CODE, compare::field_text(result->szDiff, sizeof result->szDiff).c_str());
    const compare::ResultFiles files = compare::result_files(*result);
    show_file(dialog, IDC_ZOOM_MASTER, zoom.tables.master_files(), files.master);
    show_file(dialog, IDC_ZOOM_SLAVE, zoom.tables.slave_files(), files.slave);
}

void on_previous(HWND dialog) {
    const uint16_t n = zoom_of(dialog).record;
    if (n > 1) show_record(dialog, static_cast<uint16_t>(n - 1));
    else ui::tell(dialog, "First Record");
}

void on_next(HWND dialog) {
    Zoom &zoom = zoom_of(dialog);
    TableInfo *displayed = table(zoom, zoom.tables.displayed);
    if (displayed && zoom.record < TbGetNbRecs(displayed)) show_record(dialog, static_cast<uint16_t>(zoom.record + 1));
    else ui::tell(dialog, "Last Record");
}

INT_PTR initialise(HWND dialog, LPARAM parameter) {
    Zoom *zoom = reinterpret_cast<Zoom *>(parameter);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(zoom));
    set_class_icon(dialog);
    center_and_show(dialog);
    show_record(dialog, zoom->record);
    // The focus on a button, not in the master edit, whose whole text the
    // system would show selected.
    SetFocus(GetDlgItem(dialog, IDC_ZOOM_NEXT));
    return FALSE;  // the focus is set
}

void on_command(HWND dialog, int id, int) {
    switch (id) {
    case IDC_ZOOM_PREVIOUS: on_previous(dialog); break;
    case IDC_ZOOM_NEXT: on_next(dialog); break;
    case IDC_EXIT: EndDialog(dialog, 1); break;
    default: break;
    }
}

const ui::DialogHandlers kHandlers{initialise, on_command, nullptr};

}  // namespace

void open_zoom_dialog(HWND owner, uint16_t record, const compare::DisplayedResults &tables) {
    Zoom zoom{tables, record};
    ui::run_dialog(module().instance, IDD_ZOOM, owner, kHandlers, reinterpret_cast<LPARAM>(&zoom));
}

}  // namespace tarvik
