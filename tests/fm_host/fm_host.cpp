// fm_host: loads the comparer the way Windows File Manager loads an
// extension and checks its answers.
//
//   fm_host.exe LIBRARY REPORT [COMMAND...]
//
// LIBRARY is a bare name (loaded as File Manager does, by the system's
// search) or a path (loaded with its own directory searched for its
// imports).  The host looks up the undecorated ANSI entry, sends the load,
// toolbar-load and help-string events with records as File Manager fills
// them, checks what comes back, then sends each COMMAND (1 or 2) and waits
// until it returns; its dialogs are closed by whoever drives the host.
// REPORT receives one line per finding; "FAIL: ..." lines are checks that
// failed.  Exit code: 0 when every check held, 1 otherwise, 2 when the
// library or its entry could not be found.
#include <windows.h>

#include <wfext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ExtensionProc = LONG(WINAPI *)(HWND, WORD, LONG);

FILE *report = nullptr;
bool all_held = true;

void note(const std::string &line) {
    std::fprintf(report, "%s\n", line.c_str());
    std::fflush(report);
}

void check(bool held, const std::string &what) {
    if (!held) all_held = false;
    note((held ? "ok: " : "FAIL: ") + what);
}

HMODULE load_like_file_manager(const char *library) {
    bool is_path = std::strchr(library, '\\') || std::strchr(library, '/');
    return is_path ? LoadLibraryExA(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                   : LoadLibraryA(library);
}

std::string menu_item_text(HMENU menu, int position) {
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

void check_load(ExtensionProc proc, HWND frame) {
    // File Manager sets only the menu delta and expects the extension to name
    // the record's size.
    FMS_LOADA load;
    std::memset(&load, 0, sizeof load);
    load.wMenuDelta = 200;
    LONG answer = proc(frame, FMEVENT_LOAD, reinterpret_cast<LONG>(&load));
    HMENU menu = load.hMenu;
    check(answer != 0 && answer == reinterpret_cast<LONG>(menu), "load answers the menu handle");
    check(load.dwSize == 52 && sizeof load == 52, "load record size " + std::to_string(load.dwSize));
    check(std::strcmp(load.szMenuName, "C&heck dirs.") == 0,
          std::string("menu title '") + load.szMenuName + "'");
    check(IsMenu(menu) && GetMenuItemCount(menu) == 2, "menu has two items");
    check(GetMenuItemID(menu, 0) == 1 && menu_item_text(menu, 0) == "C&heck directory",
          "item 1 '" + menu_item_text(menu, 0) + "' id " + std::to_string(GetMenuItemID(menu, 0)));
    check(GetMenuItemID(menu, 1) == 2 && menu_item_text(menu, 1) == "&About",
          "item 2 '" + menu_item_text(menu, 1) + "' id " + std::to_string(GetMenuItemID(menu, 1)));
}

void check_toolbar(ExtensionProc proc, HWND frame) {
    // File Manager presets the size to its own record's and accepts no other.
    FMS_TOOLBARLOAD toolbar;
    std::memset(&toolbar, 0, sizeof toolbar);
    toolbar.dwSize = sizeof toolbar;
    LONG answer = proc(frame, FMEVENT_TOOLBARLOAD, reinterpret_cast<LONG>(&toolbar));
    check(answer == 1, "toolbar load answers 1");
    check(toolbar.dwSize == 20 && sizeof toolbar == 20,
          "toolbar record size kept " + std::to_string(toolbar.dwSize));
    check(toolbar.cButtons == 1 && toolbar.cBitmaps == 1 && toolbar.idBitmap == 108,
          "one button, one bitmap, bitmap 108");
    check(toolbar.lpButtons && toolbar.lpButtons[0].idCommand == 1 &&
              toolbar.lpButtons[0].idsHelp == 0 && toolbar.lpButtons[0].fsStyle == 0,
          "the button is command 1, help 0, a plain button");
    HMODULE library = GetModuleHandleA("tarvik32.dll");
    HBITMAP bitmap = LoadBitmapA(library, MAKEINTRESOURCEA(toolbar.idBitmap));
    check(bitmap != nullptr, "bitmap 108 is in the library");
    if (bitmap) DeleteObject(bitmap);
}

void check_help_strings(ExtensionProc proc, HWND frame) {
    for (int command : {-1, 0, 1, 2, 99}) {
        FMS_HELPSTRINGA help;
        std::memset(&help, 0, sizeof help);
        help.idCommand = command;
        LONG answer = proc(frame, FMEVENT_HELPSTRING, reinterpret_cast<LONG>(&help));
        check(answer == 1 && std::strcmp(help.szHelp, "Check Dirs.") == 0,
              "help string of command " + std::to_string(command) + " '" + help.szHelp + "'");
    }
}

// A stand-in for File Manager's frame window: the commands' dialogs must
// not take it as their owner.
HWND make_frame() {
    return CreateWindowExA(0, "STATIC", "fm_host frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fm_host LIBRARY REPORT [COMMAND...]\n");
        return 2;
    }
    report = std::fopen(argv[2], "w");
    if (!report) return 2;
    HMODULE library = load_like_file_manager(argv[1]);
    if (!library) {
        note("FAIL: cannot load " + std::string(argv[1]));
        return 2;
    }
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(library, loaded, sizeof loaded);
    note(std::string("loaded: ") + loaded);
    // Through the generic function type, as a looked-up entry is cast.
    auto proc = reinterpret_cast<ExtensionProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "FMExtensionProc")));
    if (!proc) {
        note("FAIL: no FMExtensionProc");
        return 2;
    }
    // File Manager calls a wide entry instead when there is one.
    check(GetProcAddress(library, "FMExtensionProcW") == nullptr, "no wide entry");

    HWND frame = make_frame();
    check_load(proc, frame);
    check_toolbar(proc, frame);
    check_help_strings(proc, frame);
    check(proc(frame, 150, 0) == 0, "another event answers 0");

    for (int i = 3; i < argc; ++i) {
        int command = std::atoi(argv[i]);
        note("command " + std::to_string(command) + " starts");
        LONG answer = proc(frame, static_cast<WORD>(command), 0);
        check(answer == 0, "command " + std::to_string(command) + " answered 0");
    }
    DestroyWindow(frame);
    std::fclose(report);
    return all_held ? 0 : 1;
}
