// The scan worker.  It walks on its own thread and reaches the dialog only
// through window messages and its own message boxes; what it shows in the
// list box and the count label is done by the dialog thread (kScanFinished).
#include "scan_worker.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/scan.h"
#include "module_state.h"
#include "qrt32.h"
#include "status_bar.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

struct ScanRequest {
    HWND dialog = nullptr;
    const ListSide *side = nullptr;
    int side_number = 1;
};

ScanRequest request;  // one scan at a time, reused by every start

// The visit count is shown at most this often: the pane is for people.
constexpr DWORD kProgressEveryMs = 100;

std::vector<std::string> listed_directories(HWND list, LRESULT count) {
    std::vector<std::string> lines;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == LB_ERR) continue;
        std::string line(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&line[0]));
        line.resize(static_cast<size_t>(length));
        lines.push_back(line);
    }
    return lines;
}

void show_visit(uint32_t visit, DWORD &last_shown) {
    DWORD now = GetTickCount();
    if (now - last_shown < kProgressEveryMs) return;
    last_shown = now;
    char text[16];
    std::snprintf(text, sizeof text, "%u", visit);
    set_status_text(module().status_bar, kStatusPane2, text);
}

void report_counts(HWND dialog, size_t lines, const ScanResult &result) {
    char text[96];
    std::snprintf(text, sizeof text, "%d Directory and %d Files were scanned", static_cast<int>(lines),
                  static_cast<int>(result.records));
    MessageBoxA(dialog, text, "Message", MB_OK | MB_ICONINFORMATION);
    const std::string lost = LeftOutReport(result);
    if (!lost.empty()) MessageBoxA(dialog, lost.c_str(), "Warrning", MB_OK | MB_ICONINFORMATION);
}

// The end of every scan that was not aborted: sort, report, and let the
// dialog thread fill the list and the count.
void finish_on_worker(HWND dialog, Scan &scan, size_t lines) {
    ModuleState &m = module();
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), FALSE);
    set_status_text(m.status_bar, kStatusPane3, "Sorting table..");
    ScanResult result = scan.Sort();
    set_status_text(m.status_bar, kStatusPane3, "");
    set_status_text(m.status_bar, kStatusPane2, "");
    report_counts(dialog, lines, result);
    SendMessageA(dialog, kScanFinished, static_cast<WPARAM>(request.side_number), result.records);
}

ScanSettings settings_for(HWND dialog) {
    ModuleState &m = module();
    ScanSettings settings;
    settings.cursor = kListCursor;
    settings.table = request.side->table;
    settings.subdirectories = IsDlgButtonChecked(dialog, IDC_SCAN_SUBDIRECTORIES) == BST_CHECKED;
    settings.crc_wanted = m.crc_wanted;
    settings.relative_paths = m.relative_paths;
    settings.base_cursor = m.base_cursor;
    settings.sizes.initial = m.initial_table_size;
    settings.sizes.growth = m.table_growth;
    settings.abort = &m.scan_abort_requested;
    return settings;
}

DWORD WINAPI scan_worker(LPVOID) {
    ModuleState &m = module();
    HWND dialog = request.dialog;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    HWND list = GetDlgItem(dialog, request.side->list);
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    EnableWindow(GetDlgItem(dialog, IDC_ABORT_SCAN), TRUE);
    ScanSettings settings = settings_for(dialog);
    DWORD last_shown = 0;
    settings.on_visit = [&](uint32_t visit) { show_visit(visit, last_shown); };
    Scan scan(settings);
    std::vector<std::string> lines;
    if (count == 0) MessageBoxA(dialog, "Empty Listbox !", "Warrning", MB_OK | MB_ICONINFORMATION);
    if (count != LB_ERR && count > 0) {
        // The old table of the side goes; an empty list leaves it as it was.
        lines = listed_directories(list, count);
        if (!scan.Walk(lines)) {  // aborted: the abort command has done the rest
            SetCursor(previous);
            return 1;
        }
        m.table_growth = settings.sizes.growth;
    }
    finish_on_worker(dialog, scan, lines.size());
    SetCursor(previous);
    return 1;
}

// A worker that has reported but not yet returned is waited for, so that
// its handle is not lost.
void forget_ended_worker() {
    ModuleState &m = module();
    if (!m.scan_thread) return;
    WaitForSingleObject(m.scan_thread, 5000);
    CloseHandle(m.scan_thread);
    m.scan_thread = nullptr;
}

}  // namespace

int fill_list_from_table(HWND dialog, int list_id, const char *table) {
    HWND list = GetDlgItem(dialog, list_id);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    TableInfo *t = GetTableInfo(kListCursor, table);
    if (!t) return 0;
    uint16_t count = TbGetNbRecs(t);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (uint16_t i = 1; i <= count; ++i) {
        const FileRecord *record = FileRecordAt(t, i);
        if (!record) break;
        std::string line = ListLine(*record);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    return count;
}

void start_scan(HWND dialog, const ListSide &side, int side_number) {
    ModuleState &m = module();
    forget_ended_worker();
    m.scan_abort_requested = false;
    request.dialog = dialog;
    request.side = &side;
    request.side_number = side_number;
    m.scan_thread = CreateThread(nullptr, 0, scan_worker, nullptr, 0, nullptr);
    if (!m.scan_thread) {  // no thread: nothing runs, nothing stays busy
        m.master_scan_running = false;
        m.slave_scan_running = false;
    }
}

void finish_scan(HWND dialog, WPARAM side_number, LPARAM records) {
    ModuleState &m = module();
    const ListSide &side = side_number == 2 ? kSlaveSide : kMasterSide;
    if (m.fill_list) {
        fill_list_from_table(dialog, side.list, side.table);
    } else {
        SendDlgItemMessageA(dialog, side.list, LB_RESETCONTENT, 0, 0);
        SendDlgItemMessageA(dialog, side.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Scanned!"));
    }
    SetDlgItemInt(dialog, side.count, static_cast<UINT>(records & 0xFFFF), FALSE);
    if (side_number == 2) m.slave_scan_running = false;
    else m.master_scan_running = false;
}

}  // namespace tarvik
