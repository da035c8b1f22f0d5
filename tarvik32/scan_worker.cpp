// The scan worker.  Everything it needs comes in its job, made on the dialog
// thread when the scan starts; it walks on its own thread and reaches the
// dialog only through messages (worker_messages.h, kScanFinished), so what
// it shows is done by the dialog thread.
#include "scan_worker.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compare/directory_path.h"
#include "compare/filter_tables.h"
#include "compare/list_files.h"
#include "compare/scan.h"
#include "file_lines_box.h"
#include "qrt32.h"
#include "status_bar.h"
#include "tarvik32_resource.h"
#include "worker_messages.h"
#include "logic/scan_texts.h"
#include "logic/user_texts.h"
#include "ui/controls.h"

namespace tarvik {

namespace {

struct ScanJob {
    HWND dialog = nullptr;
    Side side = Side::Master;
    LRESULT line_count = 0;  // of the list box; LB_ERR when it could not tell
    std::vector<std::string> lines;
    compare::ScanSettings settings;
    bool include_list_empty = false;  // the filters take no file
    // What the walk fills: any number of files.  Those a table holds go into
    // the side's table at the end, exactly as a scan into the table leaves it.
    std::unique_ptr<compare::FileList> files;
};

// The visit count is shown at most this often: the pane is for people.
constexpr DWORD kProgressEveryMs = 100;

std::vector<std::string> list_lines(HWND list, LRESULT count) {
    std::vector<std::string> lines;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == LB_ERR) continue;
        std::string line(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&line[0]));
        line.resize(static_cast<size_t>(length));
        // "C:\DATA\" and "C:\DATA" are one directory and give the same records.
        lines.push_back(compare::tidy_directory_path(line, compare::PathStyle::Windows));
    }
    return lines;
}

std::unique_ptr<ScanJob> make_job(HWND dialog, const ListSide &side) {
    auto job = std::make_unique<ScanJob>();
    const DialogState &state = dialog_state();
    job->dialog = dialog;
    job->side = side.side;
    HWND list = GetDlgItem(dialog, side.list);
    job->line_count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (job->line_count != LB_ERR) job->lines = list_lines(list, job->line_count);
    std::string &scanned = scanned_from(side);
    scanned.clear();
    for (const std::string &line : job->lines) scanned += (scanned.empty() ? "" : "; ") + line;
    compare::ScanSettings &settings = job->settings;
    settings.cursor = compare::kListCursor;
    settings.table = side.table;
    settings.subdirectories = ui::is_checked(dialog, IDC_SCAN_SUBDIRECTORIES);
    settings.crc_wanted = state.crc_wanted;
    settings.relative_paths = ui::is_checked(dialog, side.relative_path);
    scanned_form(side) = ScannedForm{job->lines, settings.relative_paths};
    settings.base_cursor = state.base_cursor;
    job->include_list_empty = compare::include_list_empty(state.base_cursor);
    settings.sizes = state.table_sizes;
    settings.abort = &workers().scan_abort_requested;
    // With no line to walk the side's table stays as it was: no list then.
    if (job->line_count != LB_ERR && job->line_count > 0) {
        job->files = std::make_unique<compare::FileList>();
        settings.list = job->files.get();
    }
    return job;
}

void show_visit(HWND dialog, uint32_t visit, DWORD &last_shown) {
    DWORD now = GetTickCount();
    if (now - last_shown < kProgressEveryMs) return;
    last_shown = now;
    char text[16];
    std::snprintf(text, sizeof text, "%u", visit);
    send_status_text(dialog, kStatusPane2, text);
}

// The scanned files go where the side keeps them: those a table holds into
// the side's table (as a scan into it leaves it), more into the outcome.
// A list the table cannot take for want of memory stays a list.
void place_files(ScanJob &job, ScanOutcome &outcome) {
    if (!job.files) return;
    const char *table = list_side(job.side).table;
    if (job.files->size() <= compare::kTableRecordLimit &&
        compare::list_into_table(compare::kListCursor, table, *job.files, job.settings.sizes)) {
        GetTableGrowth(compare::kListCursor, table, &job.settings.sizes.growth);
        job.files.reset();
        return;
    }
    outcome.list = std::move(job.files);
}

// A stopped scan leaves the files found so far in the side's table, as a
// scan into the table does: at most as many as it holds, unsorted.
void keep_found_files(const ScanJob &job) {
    compare::TableSizes sizes = job.settings.sizes;
    compare::first_files_into_table(compare::kListCursor, list_side(job.side).table, *job.files, sizes);
}

void report_counts(HWND dialog, size_t lines, const compare::ScanResult &result,
                   const std::vector<compare::TopNotScanned> &tops, bool include_list_empty) {
    send_tell(dialog, scan_counts_text(lines, result, include_list_empty).c_str());
    const std::string lost = scan_losses_text(result, tops);
    if (!lost.empty()) send_message_box(dialog, lost.c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
}

// The end of every scan that was not aborted: sort, report, and let the
// dialog thread fill the list and the count.
void finish_on_worker(ScanJob &job, compare::Scan &scan) {
    send_enable(job.dialog, IDC_ABORT_SCAN, false);
    send_status_text(job.dialog, kStatusPane3, "Sorting table..");
    compare::ScanResult result = scan.sort();
    ScanOutcome outcome{job.side, result.files(), 0, nullptr, scan.not_read()};
    place_files(job, outcome);  // reads the table's growth back
    outcome.growth = job.settings.sizes.growth;
    send_status_text(job.dialog, kStatusPane3, "");
    send_status_text(job.dialog, kStatusPane2, "");
    report_counts(job.dialog, job.lines.size(), result, scan.tops_not_scanned(), job.include_list_empty);
    SendMessageA(job.dialog, kScanFinished, 0, reinterpret_cast<LPARAM>(&outcome));
}

bool aborted(const ScanJob &job) { return job.settings.abort && job.settings.abort->load(); }

DWORD WINAPI scan_worker(LPVOID parameter) {
    std::unique_ptr<ScanJob> job(static_cast<ScanJob *>(parameter));
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    DWORD last_shown = 0;
    job->settings.on_visit = [&](uint32_t visit) { show_visit(job->dialog, visit, last_shown); };
    compare::Scan scan(job->settings);
    // The side's old table goes with the walk's start, as a scan into it
    // drops it (its old list the dialog thread dropped when the scan began).
    if (job->files) CloseTable(compare::kListCursor, list_side(job->side).table);
    if (job->line_count == 0) send_message_box(job->dialog, "Empty Listbox !", kWarrningCaption, MB_OK | MB_ICONINFORMATION);
    // The old table of the side goes; an empty list leaves it as it was.  An
    // aborted scan neither sorts nor reports: the abort command does the rest.
    bool walked = job->line_count == LB_ERR || job->line_count == 0 || scan.walk(job->lines);
    if (walked && !aborted(*job)) finish_on_worker(*job, scan);
    else if (job->files) keep_found_files(*job);
    SetCursor(previous);
    return 1;
}

// A worker that has reported but not yet returned is waited for, so that
// its handle is not lost.
void forget_ended_worker() {
    WorkerState &w = workers();
    if (!w.scan_thread) return;
    WaitForSingleObject(w.scan_thread, 5000);
    CloseHandle(w.scan_thread);
    w.scan_thread = nullptr;
}

}  // namespace

void fill_list_from_side(HWND dialog, const ListSide &side) {
    const compare::FileList *files = side_list(side);
    if (files && show_files_of_list(dialog, side, *files)) return;
    HWND list_box = side_lines_box(dialog, side);
    if (files) {
        ui::fill_list_box(list_box, files->size(), [files](size_t n) {
            const uint32_t position = static_cast<uint32_t>(n + 1);
            return std::string(files->directory(position)) + std::string(files->name(position));
        });
        return;
    }
    TableInfo *t = GetTableInfo(compare::kListCursor, side.table);
    const uint16_t count = t ? TbGetNbRecs(t) : 0;
    ui::fill_list_box(list_box, count, [t](size_t n) {
        const compare::FileRecord *record = compare::file_record_at(t, static_cast<uint16_t>(n + 1));
        return record ? compare::list_line(*record) : std::string();
    });
}

void start_scan(HWND dialog, const ListSide &side) {
    WorkerState &w = workers();
    forget_ended_worker();
    w.scan_abort_requested = false;
    std::unique_ptr<ScanJob> job = make_job(dialog, side);
    const bool walks = job->files != nullptr;
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), TRUE);
    w.scan_thread = CreateThread(nullptr, 0, scan_worker, job.get(), 0, nullptr);
    if (w.scan_thread) {
        job.release();  // the worker's now
        if (walks) keep_side_list(side, nullptr);  // the walk starts the side afresh
        return;
    }
    // No thread: nothing runs, nothing stays busy, and the user is told.
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    scan_running(side) = false;
    enable_group(dialog, side, true);
    MessageBoxA(dialog, "The scan could not be started: no thread could be made for it.", kWarrningCaption,
                MB_OK | MB_ICONWARNING);
}

void finish_scan(HWND dialog, ScanOutcome &outcome) {
    const ListSide &side = list_side(outcome.side);
    DialogState &state = dialog_state();
    state.table_sizes.growth = outcome.growth;
    keep_side_list(side, std::move(outcome.list), std::move(outcome.not_read));
    if (state.fill_list) {
        fill_list_from_side(dialog, side);
    } else {
        ui::fill_list_box(side_lines_box(dialog, side), {"Scanned!"});
    }
    SetDlgItemInt(dialog, side.count, outcome.files, FALSE);
    scan_running(side) = false;
}

}  // namespace tarvik
