// launch_check FOLDER: starts FOLDER\launcher.exe the way a double-click
// does (FOLDER its current directory), waits for the main dialog "Folvane",
// closes it and expects the launcher to end with exit code 1.
//
// Exit codes: 0 success, 1 usage, 2 the launcher did not start, 3 no main
// dialog, 4 it did not end with code 1.
#include <windows.h>

#include <cstdio>
#include <string>

#include "driver.h"

namespace {

constexpr DWORD kStartTimeoutMs = 30000;  // the first start in a new prefix is slow

int fail(int code, const char *what, PROCESS_INFORMATION *process = nullptr) {
    std::printf("launch_check: %s\n", what);
    if (process) TerminateProcess(process->hProcess, 99);
    return code;
}

// The launcher's main dialog; null when the time is up or the launcher ended
// first (a DLL it needs is missing, say: the loader ends it at once).
HWND wait_for_main_dialog(const PROCESS_INFORMATION &process) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kStartTimeoutMs) {
        if (HWND main = gui::find_dialog("Folvane", 200, process.dwProcessId)) return main;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            std::printf("launch_check: the launcher ended with code 0x%lx before its dialog appeared\n", code);
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) return fail(1, "usage: launch_check FOLDER");
    std::string folder = argv[1];
    std::string command = "\"" + folder + "\\launcher.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        std::printf("launch_check: cannot start %s (error %lu)\n", command.c_str(), GetLastError());
        return 2;
    }
    HWND main = wait_for_main_dialog(process);
    if (!main) return fail(3, "no main dialog \"Folvane\" appeared", &process);
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        return fail(4, "the launcher did not end after its dialog was closed", &process);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code != 1) {
        std::printf("launch_check: exit code %lu, not 1\n", code);
        return 4;
    }
    std::printf("launch_check: the main dialog opened from %s and closed\n", folder.c_str());
    return 0;
}
