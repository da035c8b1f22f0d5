// The "Directory size scanner " dialog.  Its controls are its whole state: the
// list of entries found, the count ("Files :") and the total size ("Size :"),
// which every scan reads back and adds to.  The walk runs on a thread of its
// own (size_walk.h) and hands its entries over in batches.
#include "pelun32.h"

#include "module.h"
#include "resource.h"
#include "size_walk.h"

#include "ui/common_look.h"
#include "ui/controls.h"
#include "ui/directory_chooser.h"

#include "walk/size_total.h"
#include "walk/walk.h"

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog's walk lives in a window property from its start to its end.
constexpr char kWalkProperty[] = "pelun32.walk";
constexpr char kWarrningCaption[] = "Warrning";  // sic: the comparer's caption

SizeWalk *walk_of(HWND dialog) { return static_cast<SizeWalk *>(GetPropA(dialog, kWalkProperty)); }

bool walk_running(HWND dialog) {
    const SizeWalk *walk = walk_of(dialog);
    return walk && walk->running();
}

// While a walk runs the commands that would start another wait for its end.
void enable_walk_commands(HWND dialog, bool on) {
    for (int id : {IDC_NEW_LIST, IDC_APPEND_TO_LIST, IDC_BROWSE}) EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Appends a batch of entries to the list and both totals: the count read
// back from "Files :", the total from the text of "Size :" (at most 24
// characters), each entry adding one and its listed size, as if added one
// by one; the list is repainted once for the batch.
void add_scan_entries(HWND dialog, const WalkBatch &batch) {
    UINT count = GetDlgItemInt(dialog, IDC_FILE_COUNT, nullptr, FALSE);
    char total_text[25] = "";  // at most 24 characters are read back
    GetDlgItemTextA(dialog, IDC_TOTAL_SIZE, total_text, sizeof total_text);
    int64_t total = walk::parse_total(total_text);

    HWND list = GetDlgItem(dialog, IDC_SCAN_LIST);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < batch.paths.size(); ++i) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(batch.paths[i].c_str()));
        total = walk::add_to_total(total, batch.sizes[i]);
        ++count;
    }
    ui::widen_horizontal_extent(list, batch.paths);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetDlgItemTextA(dialog, IDC_TOTAL_SIZE, walk::format_total(total).c_str());
    SetDlgItemInt(dialog, IDC_FILE_COUNT, count, FALSE);
}

void on_walk_ended(HWND dialog, const WalkEnd &end) {
    if (SizeWalk *walk = walk_of(dialog)) walk->ended();
    enable_walk_commands(dialog, true);
    if (!end.problem.empty()) MessageBoxA(dialog, end.problem.c_str(), kWarrningCaption, MB_OK | MB_ICONINFORMATION);
}

// Walks the directory of the edit with the three check boxes' choices,
// adding what it lists to the present list and totals as it comes.
void scan_into_list(HWND dialog) {
    SizeWalk *walk = walk_of(dialog);
    if (!walk) return;
    WalkRequest request;
    request.dialog = dialog;
    request.directory = ui::control_text(dialog, IDC_SCAN_DIRECTORY);
    request.options.recurse = ui::is_checked(dialog, IDC_RECURSE);
    request.options.add_files = ui::is_checked(dialog, IDC_ADD_FILES);
    request.options.add_directories = ui::is_checked(dialog, IDC_ADD_DIRECTORIES);
    enable_walk_commands(dialog, false);
    if (walk->start(std::move(request))) return;
    enable_walk_commands(dialog, true);
    MessageBoxA(dialog, "The directory could not be scanned: no thread could be started for it.", kWarrningCaption,
                MB_OK | MB_ICONWARNING);
}

// A running walk ends with the dialog, before it goes.
void end_walk(HWND dialog) {
    delete walk_of(dialog);
    RemovePropA(dialog, kWalkProperty);
}

void clear_list_and_totals(HWND dialog) {
    SetDlgItemInt(dialog, IDC_FILE_COUNT, 0, FALSE);
    SetDlgItemTextA(dialog, IDC_TOTAL_SIZE, "0");
    SendDlgItemMessageA(dialog, IDC_SCAN_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dialog, IDC_SCAN_LIST, LB_SETHORIZONTALEXTENT, 0, 0);
}

void browse(HWND dialog) {
    char directory[ui::kDirectoryBufferSize] = "*";
    const ui::ChooserLogo logo{module_instance(), IDB_CHOOSER_LOGO};
    if (ui::SelectDirectory(dialog, directory, logo) == 0)
        SetDlgItemTextA(dialog, IDC_SCAN_DIRECTORY, directory);
}

void on_command(HWND dialog, int id) {
    // Only one walk at a time: the commands that start one wait for its end
    // (their buttons are disabled meanwhile; this holds for any other sender).
    const bool walking = walk_running(dialog);
    if (walking && (id == IDC_NEW_LIST || id == IDC_APPEND_TO_LIST || id == IDC_BROWSE)) return;
    switch (id) {
    case IDC_EXIT:
    case IDM_EXIT:
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
    case IDC_BROWSE:
        browse(dialog);
        break;
    case IDC_NEW_LIST:
        SetDlgItemTextA(dialog, IDC_SIZE_UNIT, "bytes");
        clear_list_and_totals(dialog);
        scan_into_list(dialog);
        break;
    case IDC_APPEND_TO_LIST:
        SetDlgItemTextA(dialog, IDC_SIZE_UNIT, "bytes");
        scan_into_list(dialog);
        break;
    default:
        break;
    }
}

void on_init_dialog(HWND dialog) {
    SetPropA(dialog, kWalkProperty, new (std::nothrow) SizeWalk);
    ui::center_and_show(dialog);
    ui::set_class_icon(dialog, module_instance(), "IDI_INIT");
    CheckDlgButton(dialog, IDC_ADD_FILES, BST_CHECKED);
}

}  // namespace

extern "C" INT_PTR CALLBACK PackList_DlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // No C++ exception (an allocation failing in a walk) may unwind
        // through the system's dialog code: the command is then given up.
        try {
            on_command(dialog, LOWORD(wparam));
        } catch (...) {
        }
        return FALSE;
    case kWalkBatch: {
        std::unique_ptr<WalkBatch> batch(reinterpret_cast<WalkBatch *>(lparam));
        try {
            add_scan_entries(dialog, *batch);
        } catch (...) {
        }
        return TRUE;
    }
    case kWalkEnded: {
        std::unique_ptr<WalkEnd> end(reinterpret_cast<WalkEnd *>(lparam));
        on_walk_ended(dialog, *end);
        return TRUE;
    }
    case WM_CLOSE:
    case WM_QUIT:
        if (SizeWalk *walk = walk_of(dialog)) walk->stop();  // before its next entry
        EndDialog(dialog, 1);
        return TRUE;
    case WM_DESTROY:
        end_walk(dialog);
        return FALSE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
        return ui::common_colours(message, wparam);
    default:
        return FALSE;
    }
}

extern "C" INT_PTR WINAPI PackList_DlgBox(void) {
    return DialogBoxParamA(module_instance(), MAKEINTRESOURCEA(IDD_SIZE_SCANNER), nullptr, PackList_DlgProc, 0);
}

extern "C" INT_PTR WINAPI ScanSize_DlgBox(HWND owner) {
    return DialogBoxParamA(module_instance(), MAKEINTRESOURCEA(IDD_SIZE_SCANNER), owner, PackList_DlgProc, 0);
}
