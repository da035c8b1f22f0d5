// Loading and unloading the library.  Every load and unload is announced to
// all top-level windows with the registered message "MsgModUsgCntChange".
#include "module.h"

#include "pelun32.h"

namespace {

HINSTANCE this_module = nullptr;

void announce_usage_change() {
    UINT message = RegisterWindowMessageA("MsgModUsgCntChange");
    if (message) PostMessageA(HWND_BROADCAST, message, 0, 0);
}

}  // namespace

HINSTANCE module_instance() { return this_module; }

extern "C" HINSTANCE WINAPI GetInstDllInstance(void) { return this_module; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        this_module = instance;
        announce_usage_change();
        break;
    case DLL_PROCESS_DETACH:
        announce_usage_change();
        break;
    default:
        break;  // thread attach and detach: nothing to do
    }
    return TRUE;
}
