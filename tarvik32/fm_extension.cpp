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
// only with the size it wrote there itself.
LONG on_toolbar_load(LPFMS_TOOLBARLOAD toolbar) {
    toolbar->lpButtons = toolbar_buttons;
    toolbar->cButtons = 1;
    toolbar->cBitmaps = 1;
    toolbar->idBitmap = IDB_LOGO;
    return 1;
}

LONG on_help_string(LPFMS_HELPSTRINGA help) {
    lstrcpynA(help->szHelp, kHelpText, sizeof help->szHelp);
    return 1;
}

}  // namespace

}  // namespace tarvik

extern "C" LONG WINAPI FMExtensionProc(HWND, WORD message, LONG param) {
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
    case IDM_FM_CHECK_DIRECTORY:
        TARVIK32_DlgBox();
        return 0;
    case IDM_FM_ABOUT:
        run_about_box(nullptr);
        return 0;
    default:
        return 0;
    }
}
