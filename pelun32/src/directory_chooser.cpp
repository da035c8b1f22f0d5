// The directory chooser.  The file-open dialog insists on a file name, so on
// OK the hook puts the name "ME" into the hidden file-name edit; the dialog
// then accepts <directory>\ME, and the hook cuts the last three characters
// off again, leaving the directory.
#include "directory_chooser.h"

#include "dialog_look.h"
#include "module.h"
#include "resource.h"

#include <commdlg.h>

#include <cstring>
#include <initializer_list>

namespace {

// The old-style file-open dialog's controls that have no use here.
const int kFileNameEdit = 1152;
const int kFileNameLabel = 1090;
const int kFileList = 1120;
const int kFileTypeLabel = 1089;
const int kFileTypeCombo = 1136;

const char kPlaceholderName[] = "ME";
const int kLogoX = 20;
const int kLogoY = 40;

// The chooser's state, from its initialisation to its destruction; the file
// name buffer is reused by every call.
char chosen_path[kChooserBufferSize];
UINT file_name_ok_message = 0;
OPENFILENAMEA *served_request = nullptr;
HBITMAP logo = nullptr;
HDC logo_surface = nullptr;
HGDIOBJ surface_bitmap_before = nullptr;

void CopyBounded(char *to, const char *from) {
    std::strncpy(to, from, kChooserBufferSize - 1);
    to[kChooserBufferSize - 1] = '\0';
}

void HideFileControls(HWND chooser) {
    for (int id : {kFileNameEdit, kFileNameLabel, kFileList, kFileTypeLabel, kFileTypeCombo})
        ShowWindow(GetDlgItem(chooser, id), SW_HIDE);
}

void LoadLogo(HWND chooser) {
    logo = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(IDB_CHOOSER_LOGO));
    HDC dc = GetDC(chooser);
    logo_surface = CreateCompatibleDC(dc);
    ReleaseDC(chooser, dc);
    if (logo_surface && logo) surface_bitmap_before = SelectObject(logo_surface, logo);
}

void PaintLogo(HWND chooser) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(chooser, &paint);
    BITMAP size;
    if (logo && logo_surface && GetObjectA(logo, sizeof size, &size))
        BitBlt(dc, kLogoX, kLogoY, size.bmWidth, size.bmHeight, logo_surface, 0, 0, SRCCOPY);
    EndPaint(chooser, &paint);
}

void ReleaseLogo() {
    if (logo_surface) {
        if (surface_bitmap_before) SelectObject(logo_surface, surface_bitmap_before);
        DeleteDC(logo_surface);
    }
    if (logo) DeleteObject(logo);
    logo = nullptr;
    logo_surface = nullptr;
    surface_bitmap_before = nullptr;
}

// <directory>\ME -> <directory>; a root "C:\ME" gives "C:".
void CutPlaceholder(OPENFILENAMEA *request) {
    if (!request || !request->lpstrFile) return;
    size_t length = std::strlen(request->lpstrFile);
    const size_t kCut = 3;  // the backslash and "ME"
    request->lpstrFile[length >= kCut ? length - kCut : 0] = '\0';
}

}  // namespace

UINT_PTR CALLBACK SelectDirectoryHook(HWND chooser, UINT message, WPARAM wparam, LPARAM lparam) {
    if (file_name_ok_message && message == file_name_ok_message) {
        OPENFILENAMEA *request = reinterpret_cast<OPENFILENAMEA *>(lparam);
        CutPlaceholder(request ? request : served_request);
        return 0;  // accept
    }
    switch (message) {
    case WM_INITDIALOG:
        served_request = reinterpret_cast<OPENFILENAMEA *>(lparam);
        file_name_ok_message = RegisterWindowMessageA(FILEOKSTRINGA);
        HideFileControls(chooser);
        LoadLogo(chooser);
        return TRUE;
    case WM_PAINT:
        PaintLogo(chooser);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) SetDlgItemTextA(chooser, kFileNameEdit, kPlaceholderName);
        return 0;  // the dialog goes on with its own handling
    case WM_DESTROY:
        ReleaseLogo();
        served_request = nullptr;
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return static_cast<UINT_PTR>(DialogColours(reinterpret_cast<HDC>(wparam)));
    default:
        return 0;
    }
}

int SelectDirectory(HWND owner, char *buffer) {
    if (!buffer) return -1;
    CopyBounded(chosen_path, buffer);
    char title_buffer[kChooserBufferSize] = "";

    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.hInstance = ModuleInstance();
    request.lpstrFile = chosen_path;
    request.nMaxFile = kChooserBufferSize;
    request.lpstrFileTitle = title_buffer;
    request.nMaxFileTitle = kChooserBufferSize;
    request.lpstrTitle = "Directory select";
    // No OFN_EXPLORER: the old-style dialog, whose controls the hook knows.
    request.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                    OFN_NOTESTFILECREATE;
    request.lpfnHook = SelectDirectoryHook;

    if (!GetOpenFileNameA(&request)) return -1;
    CopyBounded(buffer, chosen_path);
    return 0;
}
