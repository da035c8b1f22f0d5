// The "EXPORTBASE" dialog (a named template, so it runs its own procedure on
// the shared handlers): exports every member table of a base container
// file to text files, or imports them back, with the separator chosen.  The
// work itself is base_text_job's; this file only talks to the windows.
#include "src/bases/base_text_job.h"
#include "src/win32/engine_instance_win32.h"
#include "qrt32.h"

#include "ui/common_look.h"
#include "ui/dialog_proc.h"

#include <windows.h>

namespace {

constexpr int kBrowse = 1000;
constexpr int kPath = 1001;
constexpr int kSeparator = 1002;
constexpr const char *kFunction = "FUNCTION";
constexpr const char *kChoices[] = {";", ",", "SPACE", "TAB"};

// Reads back what on_init stored. A missing property reads as null, which is not 2 and so means
// Export.
qrt::BaseTextFunction function_of(HWND dialog) {
    return reinterpret_cast<INT_PTR>(GetPropA(dialog, kFunction)) == 2
               ? qrt::BaseTextFunction::Import
               : qrt::BaseTextFunction::Export;
}

void on_init(HWND dialog, LPARAM function) {
    ui::center_and_show(dialog);
    SetWindowTextA(dialog, function == 2 ? "Importing Base" : "Exporting Base");
    HWND combo = GetDlgItem(dialog, kSeparator);
    for (const char *choice : kChoices)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    // The function number arrives only with the start message, so it is kept on the window for
    // on_ok to find later.
    SetPropA(dialog, kFunction, reinterpret_cast<HANDLE>(function));
}

void on_browse(HWND dialog) {
    // The pattern preset as the file name restricts the list to .mbf files, as the request sets no
    // filter of its own.
    char file[MAX_PATH] = "*.mbf";
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrTitle = "Select a file";
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    // A cancelled selection answers zero and leaves the path field as it was.
    if (GetOpenFileNameA(&request)) SetDlgItemTextA(dialog, kPath, file);
}

// The combo's text: the entry chosen, or what the user typed.
char chosen_separator(HWND dialog) {
    char choice[16] = "";
    // At most 15 characters of a typed text are read, with the terminator in the 16th byte.
    GetDlgItemTextA(dialog, kSeparator, choice, sizeof choice);
    return qrt::separator_of_choice(choice);
}

void end_dialog(HWND dialog) {
    // The property has to come off while the window still exists, and function_of gives no valid
    // answer after this.
    RemovePropA(dialog, kFunction);
    EndDialog(dialog, 0);
}

// Runs the whole job before returning: the inputs are read first, the dialog closes last, and a
// failure is shown in between.
void on_ok(HWND dialog) {
    char path[1024] = "";
    GetDlgItemTextA(dialog, kPath, path, sizeof path);
    char separator = chosen_separator(dialog);
    HINSTANCE instance = qrt::engine_instance();
    HWND working = CreateDialogA(instance, "EXPORTING", dialog, nullptr);
    // The job does not depend on the progress window; without one it simply runs unannounced.
    if (working) {
        ui::center_and_show(working);
        // The job occupies this thread, so the window is painted now instead of waiting for the
        // message loop.
        UpdateWindow(working);
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    qrt::BaseTextStep step = qrt::run_base_text(
        function_of(dialog), path, separator,
        static_cast<int32_t>(reinterpret_cast<UINT_PTR>(instance) & 0xFFFF));
    SetCursor(previous);
    if (working) DestroyWindow(working);
    if (step != qrt::BaseTextStep::Done) {
        char title[64] = "";
        // The title on_init chose names the failed action, for example "Importing Base".
        GetWindowTextA(dialog, title, sizeof title);
        MessageBoxA(dialog, qrt::base_text_failure(step, path).c_str(), title,
                    MB_OK | MB_ICONEXCLAMATION);
    }
    // The dialog closes after a failure as well, so another attempt means opening it again.
    end_dialog(dialog);
}

INT_PTR on_start(HWND dialog, LPARAM function) {
    on_init(dialog, function);
    return TRUE;
}

void on_command(HWND dialog, int id, int) {
    switch (id) {
    case kBrowse: on_browse(dialog); break;
    case IDOK: on_ok(dialog); break;
    case IDCANCEL: end_dialog(dialog); break;
    default: break;
    }
}

const ui::DialogHandlers kHandlers = {on_start, on_command, end_dialog};

INT_PTR CALLBACK export_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return ui::handle_dialog_message(kHandlers, dialog, message, wparam, lparam);
}

// Blocks until the dialog ends. The function number travels as the start parameter to on_start,
// and the caller gets 0 whatever the outcome of the job.
int32_t show(void *owner, LPARAM function) {
    DialogBoxParamA(qrt::engine_instance(), "EXPORTBASE", static_cast<HWND>(owner), export_dialog,
                    function);
    return 0;
}

}  // namespace

extern "C" {

int32_t CallExportASCII(int32_t, void *owner) { return show(owner, 1); }

int32_t CallImportASCII(int32_t, void *owner) { return show(owner, 2); }

}  // extern "C"
