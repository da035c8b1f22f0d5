// The File Manager extension entry.  File Manager loads the library, asks for
// its menu (load), its toolbar button (toolbar load) and the status-line help
// of its commands, and calls it with commands 1 and 2 of that menu.
#include <windows.h>

#include <wfext.h>

#include "about_box.h"
#include "module_state.h"
#include "tarvik32.h"
#include "tarvik32_resource.h"

namespace tarvik {

namespace {

constexpr const char *kMenuTitle = "C&heck dirs.";
constexpr const char *kHelpText = "Check Dirs.";

// The one toolbar button: "C&heck directory", help string 0, a plain button.
EXT_BUTTON toolbar_buttons[] = {{IDM_FM_CHECK_DIRECTORY, 0, 0}};

LONG on_load(LPFMS_LOADA load) {
    if (!module().instance) return 0;
    HMENU menu = LoadMenuA(module().instance, MAKEINTRESOURCEA(IDM_FILE_MANAGER));
    if (!menu) return 0;
    // File Manager sets only the menu delta and takes the extension only when
    // the size names its own ANSI record.
    load->dwSize = sizeof(FMS_LOADA);
    lstrcpynA(load->szMenuName, kMenuTitle, MENU_TEXT_LEN);
    load->hMenu = menu;
    return static_cast<LONG>(reinterpret_cast<INT_PTR>(menu));
}

// The size field is left as File Manager preset it: it accepts the record
// only with the size it wrote there itself.  File Manager gives the bitmap
// to its toolbar, which cuts it into 16 x 15 pictures, one a button, and
// maps its greys to the user's button colours: the button has a bitmap of
// its own of that size in the standard 16 colours (the chooser's logo,
// bitmap 108, is far larger and would show as its top left corner).
LONG on_toolbar_load(LPFMS_TOOLBARLOAD toolbar) {
    toolbar->lpButtons = toolbar_buttons;
    toolbar->cButtons = 1;
    toolbar->cBitmaps = 1;
    toolbar->idBitmap = IDB_TOOLBAR_BUTTON;
    return 1;
}

LONG on_help_string(LPFMS_HELPSTRINGA help) {
    lstrcpynA(help->szHelp, kHelpText, sizeof help->szHelp);
    return 1;
}

// File Manager frees the library when it exits, and it may exit while a
// dialog of ours runs: our dialog has no owner, so File Manager's window
// stays usable, and its "Exit" is dispatched by our dialog's message loop.
// The library is freed inside that dispatch, before the loop (ours, on the
// stack below) gets control back.  Ending our dialogs when the unload event
// comes cannot help, nor can a reference our own code releases: either way
// the code being returned into is unmapped.  So before the first dialog
// opens, the library is pinned: it stays mapped, with the three libraries
// it imports, until the process ends.  A library that never opened a dialog
// is freed by File Manager as usual.
void keep_loaded_while_dialogs_run() {
    HMODULE self = nullptr;
    const auto *inside = reinterpret_cast<LPCSTR>(&keep_loaded_while_dialogs_run);
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inside,
                           &self))
        return;
    // Without the pin, a reference that is never given back does the same
    // for as long as File Manager frees the library once, as it does.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inside, &self);
}

}  // namespace

}  // namespace tarvik

extern "C" LONG WINAPI tarvik_fm_extension_proc(HWND, WORD message, LPARAM param) {
    using namespace tarvik;
    // The three events come with their record; without one there is nothing to fill.
    bool wants_record = message == FMEVENT_LOAD || message == FMEVENT_TOOLBARLOAD ||
                        message == FMEVENT_HELPSTRING;
    if (wants_record && !param) return 0;
    switch (message) {
    case FMEVENT_LOAD:
        return on_load(reinterpret_cast<LPFMS_LOADA>(param));
    case FMEVENT_TOOLBARLOAD:
        return on_toolbar_load(reinterpret_cast<LPFMS_TOOLBARLOAD>(param));
    case FMEVENT_HELPSTRING:
        return on_help_string(reinterpret_cast<LPFMS_HELPSTRINGA>(param));
    case FMEVENT_UNLOAD:
        // Nothing to give back: a library that ran a dialog is pinned, and
        // the dialog itself ends (and stops its workers) when File Manager's
        // thread ends its message loops.
        return 0;
    case IDM_FM_CHECK_DIRECTORY:
        keep_loaded_while_dialogs_run();
        TARVIK32_DlgBox();
        return 0;
    case IDM_FM_ABOUT:
        keep_loaded_while_dialogs_run();
        run_about_box(nullptr);
        return 0;
    default:
        return 0;
    }
}
