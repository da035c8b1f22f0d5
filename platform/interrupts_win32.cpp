// The user's interruption in a Windows console: Ctrl+C and Ctrl+Break set a
// flag once; the next one goes to the system's handler, which ends the
// program.
#include "platform/platform.h"

#include <windows.h>

namespace platform {

namespace {

std::atomic<std::atomic<bool> *> watched{nullptr};
std::atomic<bool> noted{false};

BOOL WINAPI note_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    std::atomic<bool> *flag = watched.load();
    if (!flag || noted.exchange(true)) return FALSE;
    flag->store(true);
    return TRUE;
}

}  // namespace

void watch_interrupts(std::atomic<bool> *flag) {
    watched = flag;
    noted = false;
    SetConsoleCtrlHandler(note_interrupt, FALSE);  // never twice in the system's list
    if (flag) SetConsoleCtrlHandler(note_interrupt, TRUE);
}

}  // namespace platform
