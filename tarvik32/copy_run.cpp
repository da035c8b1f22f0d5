// The worker reaches the progress dialog only by messages it sends: the
// progress at most ten times a second, and its end.  "Abort", and the main
// dialog closing, raise the stop that the copy looks at after each file.
#include "copy_run.h"

#include <cstdio>
#include <memory>

#include "dialog_look.h"
#include "module_state.h"
#include "tarvik32_resource.h"
#include "logic/user_texts.h"
#include "ui/dialog_proc.h"
#include "workers.h"

namespace tarvik {

namespace {

constexpr UINT kCopyProgress = WM_APP + 20;  // lparam: a CopyProgress
constexpr UINT kCopyEnded = WM_APP + 21;
constexpr DWORD kProgressEveryMs = 100;

struct CopyProgress {
    uint64_t files, bytes;
};

// Owned by run_copy and shared with the worker without a lock. The worker fills the report and
// results through `run`, and they are read only once it has returned; `ended` is touched by the
// dialog thread alone.
struct CopyJob {
    HWND progress_dialog = nullptr;
    const syncing::Plan *plan = nullptr;
    uint64_t files_total = 0, bytes_total = 0;
    CopyRun *run = nullptr;
    bool ended = false;  // the worker's end reached the progress dialog
};

DWORD WINAPI copy_worker(LPVOID parameter) {
    CopyJob &job = *static_cast<CopyJob *>(parameter);
    syncing::ApplyOptions options;
    options.stop = &workers().copy_stop;
    // Set one interval back, so that the first progress is shown at once.
    DWORD last_shown = GetTickCount() - kProgressEveryMs;
    options.on_progress = [&](uint64_t files, uint64_t bytes) {
        const DWORD now = GetTickCount();
        // The unsigned difference holds when the tick count wraps: from 0xFFFFFFF0 to 0x54 it is
        // 16 + 84 = 100, and the progress is shown.
        if (now - last_shown < kProgressEveryMs) return;
        last_shown = now;
        CopyProgress progress{files, bytes};
        // Sent, not posted: the progress lies on this thread's stack and must stay there until the
        // dialog has read it.
        SendMessageA(job.progress_dialog, kCopyProgress, 0, reinterpret_cast<LPARAM>(&progress));
    };
    options.on_result = [&](size_t index, const syncing::ActionResult &result) {
        // run_copy has sized the results beforehand, so a result only overwrites its own entry; an
        // action without one keeps the default.
        if (index < job.run->results.size()) job.run->results[index] = result;
    };
    job.run->start = syncing::apply_plan(*job.plan, options, &job.run->report, &job.run->start_cause);
    // Comes after apply_plan has returned, so the report is complete when the dialog closes. If
    // the window is gone already, the send fails and `ended` stays false.
    SendMessageA(job.progress_dialog, kCopyEnded, 0, 0);
    return 0;
}

CopyJob &job_of(HWND dialog) { return *reinterpret_cast<CopyJob *>(GetWindowLongPtrA(dialog, GWLP_USERDATA)); }

void show_progress(HWND dialog, uint64_t files, uint64_t bytes) {
    const CopyJob &job = job_of(dialog);
    char text[160];
    std::snprintf(text, sizeof text, "%llu of %llu files, %llu of %llu bytes",
                  static_cast<unsigned long long>(files), static_cast<unsigned long long>(job.files_total),
                  static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(job.bytes_total));
    SetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, text);
}

INT_PTR start(HWND dialog, LPARAM parameter) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, parameter);
    CopyJob &job = job_of(dialog);
    job.progress_dialog = dialog;
    set_class_icon(dialog);
    center_and_show(dialog);
    show_progress(dialog, 0, 0);
    WorkerState &w = workers();
    // The job must be complete by now, the dialog's handle included, as the worker may use it
    // immediately. What it sends waits until this thread takes messages again.
    w.copy_thread = CreateThread(nullptr, 0, copy_worker, &job, 0, nullptr);
    if (!w.copy_thread) EndDialog(dialog, 0);
    job.run->started = w.copy_thread != nullptr;
    return TRUE;
}

// Only asks for the stop, and serves the button, Cancel and the closing of the window alike. The
// dialog stays until kCopyEnded arrives, because the file in hand is still being finished.
void abort_copy(HWND dialog) {
    workers().copy_stop = true;
    EnableWindow(GetDlgItem(dialog, IDC_PROGRESS_ABORT), FALSE);
    SetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, "Stopping after the current file ...");
}

void command(HWND dialog, int id, int) {
    if (id == IDC_PROGRESS_ABORT || id == IDCANCEL) abort_copy(dialog);
}

const ui::DialogHandlers kHandlers{start, command, abort_copy};

INT_PTR CALLBACK progress_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kCopyProgress) {
        const CopyProgress &progress = *reinterpret_cast<const CopyProgress *>(lparam);
        show_progress(dialog, progress.files, progress.bytes);
        return TRUE;
    }
    if (message == kCopyEnded) {
        // Set before the dialog ends, since run_copy reads it to tell a finished copy from a
        // dialog that went early.
        job_of(dialog).ended = true;
        EndDialog(dialog, 1);
        return TRUE;
    }
    return ui::handle_dialog_message(kHandlers, dialog, message, wparam, lparam);
}

}  // namespace

CopyRun run_copy(HWND owner, const syncing::Plan &plan) {
    CopyRun run;
    run.results.assign(plan.actions.size(), syncing::ActionResult());
    const syncing::PlanTotals totals = syncing::plan_totals(plan);
    CopyJob job;
    job.plan = &plan;
    job.run = &run;
    for (const syncing::Action &action : plan.actions) job.files_total += action.kind != syncing::ActionKind::Skip;
    job.bytes_total = totals.bytes_to_write;
    WorkerState &w = workers();
    // Both flags are set before the dialog opens, because its start makes the worker: a stop left
    // over from an earlier copy would end this one early.
    w.copy_stop = false;
    w.copy_running = true;
    DialogBoxParamA(module().instance, MAKEINTRESOURCEA(IDD_COPY_PROGRESS), owner, progress_proc,
                    reinterpret_cast<LPARAM>(&job));
    // The dialog may have gone before the copy ended: its thread was told
    // to quit (File Manager exits).  The copy then stops after its file.
    if (!job.ended) w.copy_stop = true;
    run.interrupted = !job.ended;
    // The job lives here until the worker has returned.
    wait_for_copy_worker();
    // Cleared only after the wait, so that no second copy can begin while a worker still uses the
    // shared stop and thread handle.
    w.copy_running = false;
    if (!run.started)
        MessageBoxA(owner, "The copy could not be started: no thread could be made for it. Nothing was changed.",
                    kWarrningCaption, MB_OK | MB_ICONWARNING);
    return run;
}

}  // namespace tarvik
