// The About box, dialog 112 "About Folvane": the picture, the notice line,
// the developer and the engine line.
#include "about_box.h"

#include "dialog_look.h"
#include "module_state.h"
#include "tarvik32_resource.h"
#include "tarvik_version.h"
#include "ui/painted_bitmap.h"

namespace tarvik {

namespace {

// The notice line names the release, so a user can tell which one runs.
constexpr const char *kNotice = "Folvane " TARVIK_VERSION " - compares master and slave directories";
constexpr const char *kDeveloper = "The Folvane team";
constexpr const char *kEngineLine = "QRT32 used for high speed Application data managment.";

// The picture, from the box's initialisation to its destruction.
ui::PaintedBitmap picture;

INT_PTR CALLBACK about_box_proc(HWND box, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        picture.load(box, module().instance, IDB_ABOUT);
        center_and_show(box);
        SetDlgItemTextA(box, IDC_ABOUT_NOTICE, kNotice);
        SetDlgItemTextA(box, IDC_ABOUT_DEVELOPER, kDeveloper);
        SetDlgItemTextA(box, IDC_ABOUT_ENGINE, kEngineLine);
        return TRUE;
    case WM_PAINT:
        picture.paint(box, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(box, 0);
        return FALSE;
    case WM_CLOSE:
        EndDialog(box, 0);
        return TRUE;
    case WM_DESTROY:
        picture.release();
        return FALSE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // The box colours itself and its texts only, not its button.
        return common_colours(message, wparam);
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR run_about_box(HWND owner) {
    return DialogBoxParamA(module().instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, about_box_proc, 0);
}

}  // namespace tarvik
