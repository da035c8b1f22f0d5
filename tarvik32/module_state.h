// The comparer's module state: one copy per process, living as long as the
// library is loaded.  The main dialog's initialisation resets what it names.
//
// Who may touch what:
//   - The dialog thread owns every window and every setting (DialogState).
//   - A worker gets everything it needs in a job made on the dialog thread
//     when its command starts (the list lines, the options, the table sizes,
//     the abort flag).  It touches no window and no setting: what it shows
//     and what it hands back goes to the main dialog as messages it sends
//     (worker_messages.h), which the dialog thread carries out.
//     The walk a scan makes may start threads of its own that list
//     directories ahead; they see only the walk's options and hand what
//     they list to the scan's thread.
//   - What both threads read and write is WorkerState: atomic flags only.
//     The thread handles in it are written and waited on by the dialog
//     thread alone.
#ifndef TARVIK32_MODULE_STATE_H
#define TARVIK32_MODULE_STATE_H

#include <windows.h>

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/html_report.h"
#include "compare/not_read.h"
#include "compare/time_tolerance.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvik {

// Shared between the dialog thread and the workers.
struct WorkerState {
    // Set by the dialog thread before a worker starts; a scan's flag is
    // cleared by the dialog thread when the scan has ended or was aborted,
    // the compare's by the compare worker.
    std::atomic<bool> master_scan_running{false};
    std::atomic<bool> slave_scan_running{false};
    std::atomic<bool> compare_running{false};
    // Raised by Abort; the scan walk looks at it before each directory entry
    // and the CRC reader between reads.
    std::atomic<bool> scan_abort_requested{false};
    // Set while the main dialog closes: a compare ending then opens no results.
    std::atomic<bool> closing{false};
    // A copy of chosen findings: running from its start on the dialog
    // thread until its worker has ended; the stop ends it after the
    // current file.
    std::atomic<bool> copy_running{false};
    std::atomic<bool> copy_stop{false};

    // Dialog thread only: the running scan, kept for the abort, and the
    // running compare, kept so that closing the dialog can wait for it.
    HANDLE scan_thread = nullptr;
    HANDLE compare_thread = nullptr;
    HANDLE copy_thread = nullptr;
};

// How a side's list was scanned: its directory lines, and whether the
// files keep paths relative to them.  A copy maps one side's paths to the
// other's only through these.
struct ScannedForm {
    std::vector<std::string> lines;
    bool relative = false;
};

// Touched by the dialog thread only.
struct DialogState {
    // 1 while that side's list accepts Add, Delete and Create.
    bool master_editable = true;
    bool slave_editable = true;

    // A side beyond the table limit keeps its files here, in place of its
    // table ("MASTER", "SLAVE"), which is then closed; null while the
    // side's files are in its table, as every list a table holds is.  A
    // running compare or search reads them: the guards refuse what would
    // change a side meanwhile.
    std::unique_ptr<compare::FileList> master_files;
    std::unique_ptr<compare::FileList> slave_files;
    // What the side's last scan could not read; empty after a load or a
    // reset.  The compare reports the other side's files there neither
    // removed nor new.
    compare::NotRead master_not_read;
    compare::NotRead slave_not_read;

    // Options taken when a scan, compare or search starts.
    bool crc_wanted = false;
    bool fill_list = true;

    // The table size settings.
    compare::TableSizes table_sizes;
    // When the compare takes two modification times as equal.
    compare::TimeTolerance time_tolerance;
    // What the last compare started compared, and how: the HTML report's
    // summary of its results.
    compare::HtmlSummary compared;
    // The directories each side's list was last scanned from, "; " between
    // them; empty once a list is loaded in its place.
    std::string master_scanned_from;
    std::string slave_scanned_from;
    // The same, as a copy needs it; no line once a list is loaded.
    ScannedForm master_form;
    ScannedForm slave_form;

    HWND status_bar = nullptr;

    // The main dialog while it is open: one a process, since every list
    // lives in the one list cursor.
    HWND main_dialog = nullptr;
    // True from the main dialog's start until its lists are closed.
    bool lists_open = false;

    // The cursor of the filter base's tables; 0 until the base is first
    // tried.  A scan takes it when it starts.
    int32_t base_cursor = 0;
    // 0 once the filter base is open (or made by the first "&OK"); -1 until
    // then, and each opening of the main dialog tries again.
    int32_t base_status = -1;
    // The box that names a base file too large to be loaded has been shown.
    bool base_too_large_reported = false;
    // The base file, in the directory current when the main dialog was
    // first opened in this process.
    std::string base_path;
    // Where the file dialogs start: the folder the last of them was left
    // in, at first the directory current when the main dialog was first
    // opened.  Never the folder the directory chooser went to, which may lie
    // in a tree being compared.
    std::string file_dialog_folder;
};

struct ModuleState {
    HINSTANCE instance = nullptr;
    WorkerState workers;
    DialogState dialog;
};

ModuleState &module();
inline WorkerState &workers() { return module().workers; }
inline DialogState &dialog_state() { return module().dialog; }

}  // namespace tarvik

#endif
