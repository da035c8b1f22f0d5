// The directory chooser.  The file-open dialog accepts only files, so the
// hook hides the file controls, has the dialog accept the name "ME" in the
// directory it shows and takes "\ME" off the path it then holds.
#include "ui/directory_chooser.h"

#include <commdlg.h>

#include <cstring>
#include <initializer_list>

#include "ui/chooser_path.h"
#include "ui/common_look.h"
#include "ui/painted_bitmap.h"

namespace ui {

namespace {

// Controls of the old-style file-open dialog.
constexpr int kFileNameEdit = 1152;
constexpr int kFileNameLabel = 1090;
constexpr int kFileList = 1120;
constexpr int kFileTypeLabel = 1089;
constexpr int kFileTypeCombo = 1136;
constexpr int kDirectoryList = 1121;
constexpr int kDriveCombo = 1137;
constexpr int kLogoX = 20;
constexpr int kLogoY = 40;

// The chooser's state, from its initialisation to its destruction; the file
// name buffer is reused by every call.
char file_name[kDirectoryBufferSize];
OPENFILENAMEA *served = nullptr;
UINT file_ok_message = 0;
PaintedBitmap painted_logo;
// A folder of the directory list the user highlighted (clicked or moved
// to) and did not open: OK takes that folder, not the one shown.
bool folder_highlighted = false;

void copy_text(char *to, const char *from) {
    std::strncpy(to, from, kDirectoryBufferSize - 1);
    to[kDirectoryBufferSize - 1] = '\0';
}

void hide_file_controls(HWND chooser) {
    for (int id : {kFileNameEdit, kFileNameLabel, kFileList, kFileTypeLabel, kFileTypeCombo}) {
        HWND control = GetDlgItem(chooser, id);
        if (control) ShowWindow(control, SW_HIDE);
    }
}

// The request carries the opening library's logo (see SelectDirectory).
void load_logo(HWND chooser, const OPENFILENAMEA *request) {
    const auto *wanted = request ? reinterpret_cast<const ChooserLogo *>(request->lCustData) : nullptr;
    if (wanted) painted_logo.load(chooser, wanted->instance, wanted->bitmap_id);
}

// Opens the highlighted folder as a double click would, so that the dialog
// shows it and OK confirms it.
void open_highlighted_folder(HWND chooser) {
    HWND list = GetDlgItem(chooser, kDirectoryList);
    if (!list || SendMessageA(list, LB_GETCURSEL, 0, 0) == LB_ERR) return;
    SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(kDirectoryList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
}

// What the user does in the lists decides whether a folder is highlighted.
void follow_highlight(WPARAM wparam) {
    const int id = LOWORD(wparam), notification = HIWORD(wparam);
    if (id == kDirectoryList && notification == LBN_SELCHANGE) folder_highlighted = true;
    if (id == kDirectoryList && notification == LBN_DBLCLK) folder_highlighted = false;
    if (id == kDriveCombo && notification == CBN_SELCHANGE) folder_highlighted = false;
}

}  // namespace

UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        served = reinterpret_cast<OPENFILENAMEA *>(lparam);
        folder_highlighted = false;
        file_ok_message = RegisterWindowMessageA(FILEOKSTRINGA);
        hide_file_controls(chooser);
        load_logo(chooser, served);
        return TRUE;
    }
    if (file_ok_message && message == file_ok_message) {
        // The path is the directory shown followed by "\ME".
        if (served) strip_chooser_file_name(served->lpstrFile, served->nMaxFile);
        return 0;  // accepted
    }
    switch (message) {
    case WM_PAINT:
        painted_logo.paint(chooser, kLogoX, kLogoY);
        return TRUE;
    case WM_COMMAND:
        follow_highlight(wparam);
        if (LOWORD(wparam) == IDOK) {
            if (folder_highlighted) {
                folder_highlighted = false;
                open_highlighted_folder(chooser);
            }
            SetDlgItemTextA(chooser, kFileNameEdit, kChooserFileName);
        }
        return 0;  // the dialog goes on with its own handling
    case WM_DESTROY:
        painted_logo.release();
        served = nullptr;
        return 0;
    default:
        return static_cast<UINT_PTR>(common_colours(message, wparam));
    }
}

int SelectDirectory(HWND owner, char *buffer, const ChooserLogo &logo) {
    if (!buffer) return -1;
    copy_text(file_name, buffer);
    char title[kDirectoryBufferSize] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFile = file_name;
    request.nMaxFile = kDirectoryBufferSize;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = kDirectoryBufferSize;
    request.lpstrTitle = "Directory select";
    request.lpfnHook = SelectDirectoryHook;
    request.lCustData = reinterpret_cast<LPARAM>(&logo);
    // No OFN_EXPLORER: the old-style dialog, whose controls the hook knows.
    request.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                    OFN_NOTESTFILECREATE;
    if (!GetOpenFileNameA(&request)) return -1;
    copy_text(buffer, file_name);
    return 0;
}

}  // namespace ui
