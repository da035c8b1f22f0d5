/*
 * Runs the duplicate search for the main dialog and reports on it there. The arguments and the
 * shared dialog state are gathered into one request, which is searched inside a timed call that
 * yields the text for the user. After the boxes, the result dialog is opened by sending the dialog
 * its own button command, and the status bar is set before and after.
 */
#include "duplicate_search.h"

#include "compare/compare.h"
#include "compare/duplicates.h"
#include "compare/table_names.h"
#include "compare/timing.h"
#include "list_sides.h"
#include "logic/user_texts.h"
#include "module_state.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

compare::DuplicateRequest request_for(int32_t cursor, const char *output, const char *master) {
    compare::DuplicateRequest request;
    request.cursor = cursor;
    // A null name becomes an empty string, since std::string cannot be built from a null pointer.
    request.output = output ? output : "";
    request.master = master ? master : "";
    request.crc_wanted = dialog_state().crc_wanted;
    request.growth = dialog_state().table_sizes.growth;
    // The dialog's master list beyond the table limit is the master table's
    // files.
    if (cursor == compare::kListCursor && request.master == compare::kMasterTable)
        request.master_list = side_list(kMasterSide);
    return request;
}

}  // namespace

int DuplicateSearch(HWND dialog, int32_t cursor, int32_t, const char *output, const char *master) {
    HWND bar = dialog_state().status_bar;
    set_status_text(bar, kStatusPane1, "Searching Duplicates");
    const compare::DuplicateRequest request = request_for(cursor, output, master);
    uint32_t searched = 0, not_listed = 0;
    const std::string told = compare::run_timed(
        [&]() -> std::optional<uint32_t> {
            // Both counts are captured by reference because they are needed again after the timed
            // call has returned.
            searched = compare::run_duplicate_search(request, &not_listed);
            // No value, rather than 0, marks the empty master list.
            if (searched == 0) return std::nullopt;
            return searched;
        },
        "Master Empty \r\nNO  - Search for duplicates");
    ui::tell(dialog, told.c_str());
    if (not_listed != 0)
        MessageBoxA(dialog, compare::not_listed_text(not_listed).c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    // An empty master list was not searched: the box has said so, and a
    // result list would read as "no difference".
    if (searched != 0)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_RESULT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DISPLAY_RESULT)));
    // SendMessageA returns only when the dialog has handled the command, so this text is set after
    // that.
    set_status_text(bar, kStatusPane1, "Searching Done!");
    return 1;
}

}  // namespace tarvik
