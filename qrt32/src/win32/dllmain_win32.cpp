// Loading and unloading the engine DLL.  Every load and unload is announced
// to all top-level windows with the registered message "MsgModUsgCntChange".
#include "src/engine/engine.h"
#include "src/win32/engine_instance_win32.h"

#include <windows.h>

namespace {

HINSTANCE module_instance = nullptr;
HANDLE engine_process = nullptr;

void announce_usage_change() {
    UINT message = RegisterWindowMessageA("MsgModUsgCntChange");
    if (message) PostMessageA(HWND_BROADCAST, message, 0, 0);
}

}  // namespace

HINSTANCE qrt::engine_instance() { return module_instance; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        module_instance = instance;
        engine_process = OpenProcess(PROCESS_ALL_ACCESS, TRUE, GetCurrentProcessId());
        qrt::engine_attach();
        announce_usage_change();
        break;
    case DLL_PROCESS_DETACH:
        qrt::engine_detach();
        announce_usage_change();
        if (engine_process) CloseHandle(engine_process);
        break;
    default:
        break;
    }
    return TRUE;
}
