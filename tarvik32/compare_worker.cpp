// The compare worker.  It shows its message box itself, owned by the main
// dialog, and reaches the dialog only through window messages: the result
// dialog is opened by the dialog thread, on the command "Dis&play Result"
// the worker sends when it is done.
#include "compare_worker.h"

#include <string>

#include "core/compare.h"
#include "core/timing.h"
#include "module_state.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "workers.h"

namespace tarvik {

namespace {

struct CompareStart {
    HWND dialog = nullptr;
    CompareRequest compare;
};

CompareStart request;  // one compare at a time, reused by every start

void tell(HWND dialog, const char *text) { MessageBoxA(dialog, text, "Message", MB_OK | MB_ICONINFORMATION); }

void open_results(HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DISPLAY_RESULT, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DISPLAY_RESULT)));
}

DWORD WINAPI compare_worker(LPVOID) {
    const CompareStart start = request;
    ModuleState &m = module();
    set_status_text(m.status_bar, kStatusPane1, "Comparing");
    const Moment began = moment_now();
    uint32_t not_listed = 0;
    const uint16_t files = RunCompare(start.compare, &not_listed);
    if (files != 0)
        tell(start.dialog, timing_text(elapsed_milliseconds(began, moment_now()), files).c_str());
    else
        tell(start.dialog, "Master or Slave Empty \r\nNO  - files were compared ");
    if (not_listed != 0)
        MessageBoxA(start.dialog, NotListedText(not_listed).c_str(), "Warrning", MB_OK | MB_ICONINFORMATION);
    set_status_text(m.status_bar, kStatusPane1, "Comparing Done!");
    m.compare_running = false;
    if (!m.closing) open_results(start.dialog);  // returns once the result dialog is closed
    return 1;
}

}  // namespace

void start_compare(HWND dialog, int32_t key_fields) {
    request.dialog = dialog;
    request.compare = CompareRequest{};
    request.compare.key_fields = key_fields;
    request.compare.growth = module().table_growth;
    ModuleState &m = module();
    wait_for_compare_worker();  // one that has reported but not yet returned
    m.compare_thread = CreateThread(nullptr, 0, compare_worker, nullptr, 0, nullptr);
    if (!m.compare_thread) m.compare_running = false;
}

}  // namespace tarvik
