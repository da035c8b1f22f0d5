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

void wait_and_forget(HANDLE &thread) {
    if (!thread) return;
    wait_serving_sent_messages(thread);
    CloseHandle(thread);
    thread = nullptr;
}

}  // namespace

void stop_scan_worker() {
    WorkerState &w = workers();
    w.scan_abort_requested = true;
    wait_and_forget(w.scan_thread);
}

void wait_for_compare_worker() { wait_and_forget(workers().compare_thread); }

void stop_copy_worker() {
    WorkerState &w = workers();
    if (!w.copy_thread) return;
    w.copy_stop = true;
    wait_and_forget(w.copy_thread);
}

void wait_for_copy_worker() { wait_and_forget(workers().copy_thread); }

}  // namespace tarvik
