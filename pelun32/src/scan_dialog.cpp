// The "Directory size scanner " dialog.  Its controls are its whole state: the
// list of entries found, the count ("Files :") and the total size ("Size :"),
// which every scan reads back and adds to.
#include "pelun32.h"

#include "module.h"
#include "resource.h"

#include "ui/common_look.h"
#include "ui/controls.h"
#include "ui/directory_chooser.h"

#include "walk/size_total.h"
#include "walk/walk.h"

#include <string>
#include <vector>

namespace {

// Appends one entry to the list and both totals, and repaints at once so that
// the list and totals grow visibly while the walk runs.
void AddScanEntry(HWND dialog, const std::string &path, const platform::DirEntry &listed) {
    UINT count = GetDlgItemInt(dialog, IDC_FILE_COUNT, nullptr, FALSE);
    char total_text[25] = "";  // at most 24 characters are read back
    GetDlgItemTextA(dialog, IDC_TOTAL_SIZE, total_text, sizeof total_text);
    int64_t total = walk::parse_total(total_text);

    HWND list = GetDlgItem(dialog, IDC_SCAN_LIST);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ui::widen_horizontal_extent(list, path);
    total = walk::add_to_total(total, listed.size);
    SetDlgItemTextA(dialog, IDC_TOTAL_SIZE, walk::format_total(total).c_str());
    SetDlgItemInt(dialog, IDC_FILE_COUNT, count + 1, FALSE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Walks the directory of the edit with the three check boxes' choices,
// adding what it lists to the present list and totals.
void scan_into_list(HWND dialog) {
    walk::WalkOptions options;
    options.recurse = ui::is_checked(dialog, IDC_RECURSE);
    options.add_files = ui::is_checked(dialog, IDC_ADD_FILES);
    options.add_directories = ui::is_checked(dialog, IDC_ADD_DIRECTORIES);
    walk::WalkDirectory(ui::control_text(dialog, IDC_SCAN_DIRECTORY), options, walk::kTopDepth,
                            [dialog](const std::string &path, const platform::DirEntry &listed,
                                     const platform::PathStatus &) { AddScanEntry(dialog, path, listed); });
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
    ui::center_and_show(dialog);
    ui::set_class_icon(dialog, module_instance(), "IDI_INIT");
    CheckDlgButton(dialog, IDC_ADD_FILES, BST_CHECKED);
}

}  // namespace

extern "C" INT_PTR CALLBACK PackList_DlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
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
    case WM_CLOSE:
    case WM_QUIT:
        EndDialog(dialog, 1);
        return TRUE;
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
