// The directory chooser.  The file-open dialog accepts only files, so the
// hook hides the file controls, has the dialog accept the name "ME" in the
// directory it shows and takes "\ME" off the path it then holds.
#include "select_directory.h"

#include <commdlg.h>

#include <cstring>
#include <initializer_list>

#include "core/chooser_path.h"
#include "dialog_look.h"
#include "module_state.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

// Controls of the old-style file-open dialog.
constexpr int kFileNameEdit = 1152;
constexpr int kFileNameLabel = 1090;
constexpr int kFileList = 1120;
constexpr int kFileTypeLabel = 1089;
constexpr int kFileTypeCombo = 1136;
constexpr int kLogoX = 20;
constexpr int kLogoY = 40;

// The chooser's state, from its initialisation to its destruction.
char file_name[kDirectoryBufferSize];
OPENFILENAMEA *served = nullptr;
UINT file_ok_message = 0;
HBITMAP logo = nullptr;
HDC logo_surface = nullptr;
HGDIOBJ logo_surface_default = nullptr;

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

void load_logo(HWND chooser) {
    logo = LoadBitmapA(module().instance, MAKEINTRESOURCEA(IDB_LOGO));
    HDC dc = GetDC(chooser);
    logo_surface = CreateCompatibleDC(dc);
    ReleaseDC(chooser, dc);
    if (logo_surface && logo) logo_surface_default = SelectObject(logo_surface, logo);
}

void release_logo() {
    if (logo_surface) {
        if (logo_surface_default) SelectObject(logo_surface, logo_surface_default);
        DeleteDC(logo_surface);
    }
    if (logo) DeleteObject(logo);
    logo = nullptr;
    logo_surface = nullptr;
    logo_surface_default = nullptr;
}

void paint_logo(HWND chooser) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(chooser, &ps);
    BITMAP size;
    if (logo && logo_surface && GetObjectA(logo, sizeof size, &size))
        BitBlt(dc, kLogoX, kLogoY, size.bmWidth, size.bmHeight, logo_surface, 0, 0, SRCCOPY);
    EndPaint(chooser, &ps);
}

}  // namespace

UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        served = reinterpret_cast<OPENFILENAMEA *>(lparam);
        file_ok_message = RegisterWindowMessageA(FILEOKSTRINGA);
        hide_file_controls(chooser);
        load_logo(chooser);
        return TRUE;
    }
    if (file_ok_message && message == file_ok_message) {
        // The path is the directory shown followed by "\ME".
        if (served) strip_chooser_file_name(served->lpstrFile, served->nMaxFile);
        return 0;  // accepted
    }
    switch (message) {
    case WM_PAINT:
        paint_logo(chooser);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) SetDlgItemTextA(chooser, kFileNameEdit, kChooserFileName);
        return 0;  // the dialog goes on with its own handling
    case WM_DESTROY:
        release_logo();
        served = nullptr;
        return 0;
    default:
        return static_cast<UINT_PTR>(common_colours(message, wparam));
    }
}

int SelectDirectory(HWND owner, char *buffer) {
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
    // No OFN_EXPLORER: the old-style dialog, whose controls the hook knows.
    request.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                    OFN_NOTESTFILECREATE;
    if (!GetOpenFileNameA(&request)) return -1;
    copy_text(buffer, file_name);
    return 0;
}

}  // namespace tarvik
