#include "workers.h"

#include <windows.h>

#include "module_state.h"

namespace tarvik {

namespace {

// Waits for the thread while answering messages sent to this thread, so a
// worker that reports through SendMessage is not left blocked.
void wait_serving_sent_messages(HANDLE thread) {
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) return;  // ended, or the wait failed
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

void stop_scan_worker() {
    ModuleState &m = module();
    m.scan_abort_requested = true;
    if (!m.scan_thread) return;
    wait_serving_sent_messages(m.scan_thread);
    CloseHandle(m.scan_thread);
    m.scan_thread = nullptr;
}

void wait_for_compare_worker() {
    ModuleState &m = module();
    if (!m.compare_thread) return;
    wait_serving_sent_messages(m.compare_thread);
    CloseHandle(m.compare_thread);
    m.compare_thread = nullptr;
}

}  // namespace tarvik
