// A lock held by a file on Windows: a handle that shares nothing, its file
// deleted when the handle closes, also when its process dies (platform.h).
#include "platform/platform.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

HANDLE as_handle(int32_t file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }

// Who holds the lock, for whoever finds the file: a help, never a condition.
void write_note(HANDLE h, const std::string &note) {
    DWORD written = 0;
    if (SetEndOfFile(h)) WriteFile(h, note.data(), static_cast<DWORD>(note.size()), &written, nullptr);
}

}  // namespace

HeldLock::~HeldLock() { release(); }

int32_t HeldLock::acquire(const char *path, const std::string &note) {
    release();
    if (!path || !*path) return -static_cast<int32_t>(ERROR_FILE_NOT_FOUND);
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err ? -static_cast<int32_t>(err) : -31;
    }
    write_note(h, note);
    file_ = static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
    path_ = path;
    return 0;
}

void HeldLock::release() {
    if (file_ < 0) return;
    CloseHandle(as_handle(file_));
    file_ = -1;
    path_.clear();
}

}  // namespace platform
