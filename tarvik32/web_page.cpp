// "Ormund on the WEB": the web page, opened by the shell's "explorer" with
// the address, its window hidden.  The program is the one in the Windows
// directory, named by its full path, so that no "explorer" lying in the
// current directory is started instead; the command line stays
// "explorer <address>".  Whether it started is not looked at.
#include <windows.h>

#include <string>

#include "commands.h"
#include "logic/outward_links.h"

namespace tarvik {

namespace {

std::string explorer_program() {
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows) return std::string();
    return in_directory(std::string(windows, length), "explorer.exe");
}

}  // namespace

void on_web_page(HWND) {
    std::string program = explorer_program();
    if (program.empty() || program.size() >= MAX_PATH) return;
    std::string command = web_command_line();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace tarvik
