// Loading and unloading the library.  Every load and unload is announced to
// all top-level windows with the registered message "MsgModUsgCntChange".
#include "module.h"

#include "pelun32.h"

namespace {

HINSTANCE module_instance = nullptr;

void AnnounceUsageChange() {
    UINT message = RegisterWindowMessageA("MsgModUsgCntChange");
    if (message) PostMessageA(HWND_BROADCAST, message, 0, 0);
}

}  // namespace

HINSTANCE ModuleInstance() { return module_instance; }

extern "C" HINSTANCE WINAPI GetInstDllInstance(void) { return module_instance; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        module_instance = instance;
        AnnounceUsageChange();
        break;
    case DLL_PROCESS_DETACH:
        AnnounceUsageChange();
        break;
    default:
        break;  // thread attach and detach: nothing to do
    }
    return TRUE;
}
