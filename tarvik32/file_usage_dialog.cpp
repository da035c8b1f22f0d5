// The "File Usage " dialog.  The search and the list's contents are the
// core's (compare/date_search.h); this file moves texts between it and the
// controls.  The hits stay in "OUTPUT" and "DISPDIF" after the dialog has
// closed; the dialog itself keeps nothing between openings.
#include "file_usage_dialog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "compare/compare.h"
#include "compare/date_search.h"
#include "compare/timing.h"
#include "dialog_look.h"
#include "list_sides.h"
#include "module_state.h"
#include "report_save.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "zoom_dialog.h"
#include "logic/user_texts.h"
#include "ui/controls.h"
#include "ui/dialog_proc.h"

namespace tarvik {

namespace {

// Added in this order; the sorted list gives them the mode numbers 0, 1, 2.
const char *const kModeTexts[] = {"After date", "Before date", "At Date"};

HWND own_status_bar(HWND dialog) { return FindWindowExA(dialog, nullptr, "Status", nullptr); }

int field(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return compare::field_number(text);
}

void show_number(HWND dialog, int id, const char *format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    SetDlgItemTextA(dialog, id, text);
}

void show_today(HWND dialog) {
    std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    if (!local) return;
    const std::tm t = *local;
    show_number(dialog, IDC_USAGE_DAY, "%02d", t.tm_mday);
    show_number(dialog, IDC_USAGE_MONTH, "%02d", t.tm_mon + 1);
    show_number(dialog, IDC_USAGE_YEAR, "%04d", t.tm_year + 1900);
    show_number(dialog, IDC_USAGE_HOUR, "%d", t.tm_hour);
    show_number(dialog, IDC_USAGE_MINUTE, "%d", t.tm_min);
}

INT_PTR initialise(HWND dialog, LPARAM) {
    set_class_icon(dialog);
    center_and_show(dialog);
    CheckRadioButton(dialog, IDC_USAGE_SAME_DAY, IDC_USAGE_MODIFIED, IDC_USAGE_SAME_DAY);
    for (const char *mode : kModeTexts)
        SendDlgItemMessageA(dialog, IDC_USAGE_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
    SendDlgItemMessageA(dialog, IDC_USAGE_MODE, CB_SETCURSEL, compare::kBeforeDate, 0);
    show_today(dialog);
    create_status_bar(dialog);
    return TRUE;
}

compare::StampKind checked_kind(HWND dialog) {
    if (ui::is_checked(dialog, IDC_USAGE_MODIFIED)) return compare::StampKind::Modified;
    if (ui::is_checked(dialog, IDC_USAGE_ACCESSED)) return compare::StampKind::Accessed;
    if (ui::is_checked(dialog, IDC_USAGE_CREATED)) return compare::StampKind::Created;
    return compare::StampKind::ModifiedSameDayAsAccess;
}

// False (after the warning) when the fields hold no date to search by; a
// date the calendar does not have is refused as typed, never searched as
// another one.  A date that passes is written back as plain numbers.
bool check_entered_date(HWND dialog) {
    compare::CheckedDate date = compare::check_date(field(dialog, IDC_USAGE_DAY), field(dialog, IDC_USAGE_MONTH),
                                  field(dialog, IDC_USAGE_YEAR));
    if (!date.valid) {
        MessageBoxA(dialog, "Invalid date", kWarningCaption, MB_OK);
        return false;
    }
    show_number(dialog, IDC_USAGE_DAY, "%d", date.day);
    show_number(dialog, IDC_USAGE_MONTH, "%d", date.month);
    show_number(dialog, IDC_USAGE_YEAR, "%d", date.year);
    return true;
}

compare::EnteredDate entered_date(HWND dialog) {
    compare::EnteredDate date;
    date.day = field(dialog, IDC_USAGE_DAY);
    date.month = field(dialog, IDC_USAGE_MONTH);
    date.year = field(dialog, IDC_USAGE_YEAR);
    date.hour = field(dialog, IDC_USAGE_HOUR);
    date.minute = field(dialog, IDC_USAGE_MINUTE);
    return date;
}

// The search itself, reported in the main dialog's status bar and a box.
void run_date_search(HWND dialog) {
    HWND main_bar = dialog_state().status_bar;
    set_status_text(main_bar, kStatusPane1, "Searching Dates");
    const int mode = static_cast<int>(SendDlgItemMessageA(dialog, IDC_USAGE_MODE, CB_GETCURSEL, 0, 0));
    uint32_t not_listed = 0;
    const std::string told = compare::run_timed(
        [&]() -> std::optional<uint32_t> {
            const compare::DateSearchOutcome outcome =
                search_dates(compare::kListCursor, entered_date(dialog), checked_kind(dialog), mode,
                             dialog_state().table_sizes.growth, side_list(kMasterSide));
            not_listed = outcome.not_listed;
            if (outcome.master_empty) return std::nullopt;
            return outcome.searched;
        },
        "Master Empty \r\nNO  - Search for dates");
    ui::tell(dialog, told.c_str());
    if (not_listed != 0)
        MessageBoxA(dialog, compare::not_listed_text(not_listed).c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    set_status_text(main_bar, kStatusPane1, "Searching Done!");
}

void fill_list(HWND dialog) {
    compare::UsageList usage = compare::fill_usage_list(compare::kListCursor, dialog_state().table_sizes.growth);
    ui::fill_list_box(GetDlgItem(dialog, IDC_USAGE_LIST), usage.lines);
    char count[16];
    std::snprintf(count, sizeof count, "%u", static_cast<unsigned>(usage.count));
    set_status_text(own_status_bar(dialog), kStatusPane2, count);
}

void on_search(HWND dialog) {
    if (!check_entered_date(dialog)) return;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    run_date_search(dialog);
    fill_list(dialog);
    SetCursor(previous);
}

// The line with the focus is record line + 1 of "DISPDIF"; a line that is
// no hit (the list's " No record found !") has nothing to zoom into.
void on_zoom(HWND dialog) {
    LRESULT line = SendDlgItemMessageA(dialog, IDC_USAGE_LIST, LB_GETCARETINDEX, 0, 0);
    if (line == LB_ERR || line < 0) return;
    const compare::DisplayedResults tables = displayed_results();
    if (line >= GetNbRecs(tables.cursor, tables.displayed.c_str())) return;
    open_zoom_dialog(dialog, static_cast<uint16_t>(line + 1), tables);
}

void on_save_list(HWND dialog) { save_report(dialog, displayed_results()); }

void on_command(HWND dialog, int id, int notification) {
    switch (id) {
    case IDC_USAGE_SEARCH: on_search(dialog); break;
    case IDC_USAGE_ZOOM: on_zoom(dialog); break;
    case IDC_USAGE_LIST:
        if (notification == LBN_DBLCLK) on_zoom(dialog);
        break;
    case IDC_USAGE_SAVE_LIST: on_save_list(dialog); break;
    case IDC_EXIT: EndDialog(dialog, 1); break;
    default: break;
    }
}

const ui::DialogHandlers kHandlers{initialise, on_command, nullptr};

}  // namespace

void open_file_usage_dialog(HWND owner) { ui::run_dialog(module().instance, IDD_FILE_USAGE, owner, kHandlers); }

}  // namespace tarvik
