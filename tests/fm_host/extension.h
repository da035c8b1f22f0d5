// The extension as the host holds it, and the checks of its answers to the
// events File Manager sends when it loads an extension.
#ifndef TARVIK_FM_HOST_EXTENSION_H
#define TARVIK_FM_HOST_EXTENSION_H

#include <windows.h>

#include <wfext.h>

#include <string>

namespace fm_host {

// File Manager's LONG, which is an LPARAM in a 32-bit process; a 64-bit File
// Manager passes its records' addresses in a 64-bit LPARAM.
using ExtensionProc = LONG(WINAPI *)(HWND, WORD, LPARAM);

struct Extension {
    HMODULE library = nullptr;
    ExtensionProc proc = nullptr;  // null once the library is freed
    HMENU menu = nullptr;          // the menu the load event gave
    std::string menu_title;        // and its title
    FMS_TOOLBARLOAD toolbar{};     // the toolbar record as the extension filled it
};

// The load event; keeps the menu it gives.
void check_load(Extension &extension, HWND frame);
// The toolbar-load event; keeps the record.
void check_toolbar_record(Extension &extension, HWND frame);
void check_help_strings(const Extension &extension, HWND frame);

}  // namespace fm_host

#endif
