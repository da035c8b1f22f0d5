// The comparer's module state: one copy per process, living as long as the
// library is loaded.  The main dialog's initialisation resets what it names.
#ifndef TARVIK32_MODULE_STATE_H
#define TARVIK32_MODULE_STATE_H

#include <windows.h>

#include "core/file_tables.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace tarvik {


struct ModuleState {
    HINSTANCE instance = nullptr;

    // Set by the dialog thread before a worker starts, cleared by the worker
    // at its end; read by both threads.
    std::atomic<bool> master_scan_running{false};
    std::atomic<bool> slave_scan_running{false};
    std::atomic<bool> compare_running{false};
    // Raised by Abort; the scan walk looks at it before each directory entry.
    std::atomic<bool> scan_abort_requested{false};
    HANDLE scan_thread = nullptr;
    // The running compare, kept so that closing the dialog can wait for it.
    HANDLE compare_thread = nullptr;
    // Set while the main dialog closes: a compare ending then opens no results.
    std::atomic<bool> closing{false};

    // 1 while that side's list accepts Add, Delete and Create.
    bool master_editable = true;
    bool slave_editable = true;

    // Options taken when a scan, compare or search starts.
    bool crc_wanted = false;
    bool fill_list = true;
    bool relative_paths = false;

    // The table size settings.
    uint16_t initial_table_size = 5000;
    uint16_t table_growth = 100;

    HWND status_bar = nullptr;

    // The cursor of the filter base's tables; 0 until the base is first
    // tried.  A scan takes it when it starts.
    int32_t base_cursor = 0;
    // 0 once the filter base is open (or made by the first "&OK"); -1 until
    // then, and each opening of the main dialog tries again.
    int32_t base_status = -1;
    // The base file, in the directory current when the main dialog was
    // first opened in this process.
    std::string base_path;
};

ModuleState &module();

}  // namespace tarvik

#endif
