#include "extension.h"

#include <cstring>
#include <string>

#include "host_protocol.h"
#include "report.h"

namespace fm_host {

namespace {

std::string menu_item_text(HMENU menu, int position) {
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The records as a 32-bit File Manager has them (a 64-bit one has its own
// sizes, with 64-bit pointers and handles).
static_assert(sizeof(void *) != 4 || sizeof(FMS_LOADA) == 52, "FMS_LOADA of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(FMS_TOOLBARLOAD) == 20, "FMS_TOOLBARLOAD of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(EXT_BUTTON) == 6, "EXT_BUTTON of a 32-bit process");
static_assert(sizeof(void *) != 4 || sizeof(FMS_HELPSTRINGA) == 136, "FMS_HELPSTRINGA of a 32-bit process");

}  // namespace

void check_load(Extension &extension, HWND frame) {
    // File Manager sets only the menu delta and expects the extension to name
    // the record's size.
    FMS_LOADA load;
    std::memset(&load, 0, sizeof load);
    load.wMenuDelta = kMenuDelta;
    LONG answer = extension.proc(frame, FMEVENT_LOAD, reinterpret_cast<LPARAM>(&load));
    HMENU menu = load.hMenu;
    extension.menu = menu;
    extension.menu_title = load.szMenuName;
    check(answer != 0 && answer == static_cast<LONG>(reinterpret_cast<LPARAM>(menu)), "load answers the menu handle");
    check(load.dwSize == sizeof load, "load record size " + std::to_string(load.dwSize));
    check(std::strcmp(load.szMenuName, "C&heck dirs.") == 0,
          std::string("menu title '") + load.szMenuName + "'");
    check(IsMenu(menu) && GetMenuItemCount(menu) == 2, "menu has two items");
    check(GetMenuItemID(menu, 0) == 1 && menu_item_text(menu, 0) == "C&heck directory",
          "item 1 '" + menu_item_text(menu, 0) + "' id " + std::to_string(GetMenuItemID(menu, 0)));
    check(GetMenuItemID(menu, 1) == 2 && menu_item_text(menu, 1) == "&About",
          "item 2 '" + menu_item_text(menu, 1) + "' id " + std::to_string(GetMenuItemID(menu, 1)));
}

void check_toolbar_record(Extension &extension, HWND frame) {
    // File Manager presets the size to its own record's and accepts no other.
    FMS_TOOLBARLOAD &toolbar = extension.toolbar;
    std::memset(&toolbar, 0, sizeof toolbar);
    toolbar.dwSize = sizeof toolbar;
    LONG answer = extension.proc(frame, FMEVENT_TOOLBARLOAD, reinterpret_cast<LPARAM>(&toolbar));
    check(answer == 1, "toolbar load answers 1");
    check(toolbar.dwSize == sizeof toolbar,
          "toolbar record size kept " + std::to_string(toolbar.dwSize));
    check(toolbar.cButtons == 1 && toolbar.cBitmaps == 1 && toolbar.idBitmap != 0,
          "one button, one bitmap, bitmap " + std::to_string(toolbar.idBitmap));
    check(toolbar.lpButtons && toolbar.lpButtons[0].idCommand == 1 &&
              toolbar.lpButtons[0].idsHelp == 0 && toolbar.lpButtons[0].fsStyle == 0,
          "the button is command 1, help 0, a plain button");
    // File Manager hands the bitmap to its toolbar, which cuts it into
    // pictures of 16 x 15: the bitmap must be exactly that size to be shown
    // whole.
    HBITMAP bitmap = LoadBitmapA(extension.library, MAKEINTRESOURCEA(toolbar.idBitmap));
    BITMAP size{};
    if (bitmap) GetObjectA(bitmap, sizeof size, &size);
    check(bitmap && size.bmWidth == 16 * toolbar.cBitmaps && size.bmHeight == 15,
          "the button's bitmap is in the library, 16 x 15 a button (" + std::to_string(size.bmWidth) +
              " x " + std::to_string(size.bmHeight) + ")");
    if (bitmap) DeleteObject(bitmap);
}

void check_help_strings(const Extension &extension, HWND frame) {
    for (int command : {-1, 0, 1, 2, 99}) {
        FMS_HELPSTRINGA help;
        std::memset(&help, 0, sizeof help);
        help.idCommand = command;
        LONG answer = extension.proc(frame, FMEVENT_HELPSTRING, reinterpret_cast<LPARAM>(&help));
        check(answer == 1 && std::strcmp(help.szHelp, "Check Dirs.") == 0,
              "help string of command " + std::to_string(command) + " '" + help.szHelp + "'");
    }
}

}  // namespace fm_host
