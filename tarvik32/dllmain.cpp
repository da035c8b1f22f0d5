// Loading and unloading the comparer library.  Every load and unload is
// announced to all top-level windows with "MsgModUsgCntChange".
#include <windows.h>

#include "module_state.h"
#include "tarvik32.h"

namespace tarvik {

ModuleState &module() {
    static ModuleState state;
    return state;
}

namespace {

void announce_usage_change() {
    UINT message = RegisterWindowMessageA("MsgModUsgCntChange");
    if (message) PostMessageA(HWND_BROADCAST, message, 0, 0);
}

}  // namespace

}  // namespace tarvik

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        tarvik::module().instance = instance;
        tarvik::announce_usage_change();
        break;
    case DLL_PROCESS_DETACH:
        tarvik::announce_usage_change();
        break;
    default:
        break;
    }
    return TRUE;
}

extern "C" HINSTANCE GetInstDllInstance(void) { return tarvik::module().instance; }
