#include "duplicate_search.h"

#include "core/duplicates.h"
#include "core/timing.h"
#include "module_state.h"
#include "status_bar.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

void tell(HWND dialog, const char *text) { MessageBoxA(dialog, text, "Message", MB_OK | MB_ICONINFORMATION); }

DuplicateRequest request_for(int32_t cursor, const char *output, const char *master) {
    DuplicateRequest request;
    request.cursor = cursor;
    request.output = output ? output : "";
    request.master = master ? master : "";
    request.crc_wanted = module().crc_wanted;
    request.growth = module().table_growth;
    return request;
}

}  // namespace

int DuplicateSearch(HWND dialog, int32_t cursor, int32_t, const char *output, const char *master) {
    ModuleState &m = module();
    set_status_text(m.status_bar, kStatusPane1, "Searching Duplicates");
    const Moment began = moment_now();
    const uint16_t files = RunDuplicateSearch(request_for(cursor, output, master));
    if (files != 0)
        tell(dialog, timing_text(elapsed_milliseconds(began, moment_now()), files).c_str());
    else
        tell(dialog, "Master Empty \r\nNO  - Search for duplicates");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_RESULT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DISPLAY_RESULT)));
    set_status_text(m.status_bar, kStatusPane1, "Searching Done!");
    return 1;
}

}  // namespace tarvik
