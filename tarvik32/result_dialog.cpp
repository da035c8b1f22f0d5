// The list shows "OUTPUT" filtered by the check boxes; what it shows is kept
// in "DISPDIF", from which the zoom dialog and the report work.
#include "result_dialog.h"

#include <string>
#include <vector>

#include "command_refusal.h"
#include "copy_commands.h"
#include "compare/result_filter.h"
#include "dialog_look.h"
#include "list_sides.h"
#include "module_state.h"
#include "report_save.h"
#include "tarvik32_resource.h"
#include "zoom_dialog.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

// Where the code stands in a line, in dialog units: past most names.
constexpr int kCodeTabStop = 150;

void set_initial_checks(HWND dialog) {
    const compare::ResultFilter initial;
    ui::set_check(dialog, IDC_SHOW_TIME, initial.time);
    ui::set_check(dialog, IDC_SHOW_SIZE, initial.size);
    ui::set_check(dialog, IDC_SHOW_REMOVED, initial.removed);
    ui::set_check(dialog, IDC_SHOW_NEW, initial.added);
    ui::set_check(dialog, IDC_SHOW_DUPLICATE, initial.duplicate);
    ui::set_check(dialog, IDC_SHOW_CRC, initial.crc);
}

compare::ResultFilter checked_filter(HWND dialog) {
    compare::ResultFilter filter;
    filter.time = ui::is_checked(dialog, IDC_SHOW_TIME);
    filter.size = ui::is_checked(dialog, IDC_SHOW_SIZE);
    filter.removed = ui::is_checked(dialog, IDC_SHOW_REMOVED);
    filter.added = ui::is_checked(dialog, IDC_SHOW_NEW);
    filter.duplicate = ui::is_checked(dialog, IDC_SHOW_DUPLICATE);
    filter.crc = ui::is_checked(dialog, IDC_SHOW_CRC);
    return filter;
}

// The list's tab stop in pixels, for measuring its lines.
int code_tab_stop_pixels(HWND dialog) {
    RECT stop{0, 0, kCodeTabStop, 0};
    MapDialogRect(dialog, &stop);
    return stop.right;
}

// The copy's commands act on the selected lines: none, nothing to act on.
void enable_copy_commands(HWND dialog) {
    const bool any = selected_lines(dialog) > 0 && !workers().copy_running;
    EnableWindow(GetDlgItem(dialog, IDC_RESULT_COPY), any);
    EnableWindow(GetDlgItem(dialog, IDC_RESULT_DELETE), any);
}

void fill_result_list(HWND dialog) {
    compare::DisplayTables tables;
    tables.growth = dialog_state().table_sizes.growth;
    compare::DisplayFill fill = fill_display_table(tables, checked_filter(dialog));
    ui::fill_list_box(GetDlgItem(dialog, IDC_RESULT_LIST), fill.lines, code_tab_stop_pixels(dialog));
    SetDlgItemInt(dialog, IDC_RESULT_COUNT, fill.count, FALSE);
    enable_copy_commands(dialog);
}

// Of several selected lines, the one with the focus, else the first.
LRESULT zoomed_line(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
    const LRESULT caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    if (caret != LB_ERR && SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(caret), 0) > 0) return caret;
    int first = 0;
    if (SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) != 1) return LB_ERR;
    return first;
}

// The zoom shows the displayed record of the selected line: the list holds
// one line per record of "DISPDIF", in the same order.
void on_zoom(HWND dialog) {
    if (result_command_refused(dialog, IDC_RESULT_ZOOM)) return;
    const LRESULT selected = zoomed_line(dialog);
    if (selected == LB_ERR) return;
    const compare::DisplayedResults tables = displayed_results();
    TableInfo *displayed = GetTableInfo(tables.cursor, tables.displayed.c_str());
    const uint16_t record = compare::displayed_record_of_line(displayed, static_cast<int>(selected));
    if (record != 0) open_zoom_dialog(dialog, record, tables);
}

void on_refresh(HWND dialog) { fill_result_list(dialog); }

void on_save(HWND dialog) {
    if (result_command_refused(dialog, IDC_RESULT_SAVE)) return;
    save_result_report(dialog, displayed_results(), dialog_state().compared);
}

void on_copy(HWND dialog, CopyCommand command) {
    if (copy_chosen_findings(dialog, command) && IsWindow(dialog)) fill_result_list(dialog);
}

void on_close(HWND dialog) { EndDialog(dialog, 1); }

INT_PTR initialise(HWND dialog, LPARAM) {
    set_class_icon(dialog);
    center_and_show(dialog);
    int stop = kCodeTabStop;
    SendDlgItemMessageA(dialog, IDC_RESULT_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    set_initial_checks(dialog);
    fill_result_list(dialog);
    return TRUE;
}

void on_command(HWND dialog, int id, int notification) {
    switch (id) {
    case IDC_RESULT_LIST:
        if (notification == LBN_DBLCLK) on_zoom(dialog);
        if (notification == LBN_SELCHANGE) enable_copy_commands(dialog);
        break;
    case IDC_RESULT_COPY: on_copy(dialog, CopyCommand::CopyToSlave); break;
    case IDC_RESULT_DELETE: on_copy(dialog, CopyCommand::DeleteFromSlave); break;
    case IDC_RESULT_ZOOM: on_zoom(dialog); break;
    case IDC_RESULT_REFRESH: on_refresh(dialog); break;
    case IDC_RESULT_SAVE: on_save(dialog); break;
    case IDC_EXIT: on_close(dialog); break;
    default: break;
    }
}

const ui::DialogHandlers kHandlers{initialise, on_command, on_close};

}  // namespace

void open_result_dialog(HWND owner) { ui::run_dialog(module().instance, IDD_RESULT, owner, kHandlers); }

}  // namespace tarvik
