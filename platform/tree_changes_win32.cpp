// Directories, moves and links on Windows: what a copy from one tree into
// another needs beyond reading and replacing files.
#include "platform/platform.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr int32_t kExists = -80;

// The system's "already exists" has two numbers; callers see one.
int32_t cause_of(DWORD err) {
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return kExists;
    return err ? -static_cast<int32_t>(err) : -31;
}

std::string directory_of(const std::string &path) {
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string name_of(const std::string &path) { return path.substr(directory_of(path).size()); }

// The name a directory holds for `path`, in the case it was given when made.
bool found_name(const std::string &path, std::string &name) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    name = found.cFileName;
    return true;
}

// `to` names the file `from` names only because the file system ignores
// case: the two differ in nothing else, and the name found is not `to`'s.
bool is_case_change(const std::string &from, const std::string &to) {
    std::string name;
    return from != to && from.size() == to.size() && lstrcmpiA(from.c_str(), to.c_str()) == 0 &&
           same_file(from.c_str(), to.c_str()) && found_name(to, name) &&
           name != name_of(to);
}

bool moved(const char *from, const char *to) { return MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) != 0; }

// A system that takes a move to the same name in another case for a move
// onto an existing file: the file goes by way of a name of its own.
int32_t change_case(const char *from, const char *to) {
    static LONG counter = 0;
    const std::string directory = directory_of(from);
    for (;;) {
        char name[48];
        std::snprintf(name, sizeof name, ".~case-%lx-%lx", static_cast<unsigned long>(GetCurrentProcessId()),
                      static_cast<unsigned long>(InterlockedIncrement(&counter)));
        const std::string between = directory + name;
        if (!moved(from, between.c_str())) {
            const int32_t cause = cause_of(GetLastError());
            if (cause == kExists) continue;
            return cause;
        }
        if (moved(between.c_str(), to)) return 0;
        const int32_t cause = cause_of(GetLastError());
        moved(between.c_str(), from);  // back where it was
        return cause;
    }
}

}  // namespace

int32_t make_directory(const char *path) {
    if (!path || !*path) return -static_cast<int32_t>(ERROR_PATH_NOT_FOUND);
    return CreateDirectoryA(path, nullptr) ? 0 : cause_of(GetLastError());
}

int32_t remove_directory(const char *path) {
    if (!path || !*path) return -static_cast<int32_t>(ERROR_PATH_NOT_FOUND);
    return RemoveDirectoryA(path) ? 0 : cause_of(GetLastError());
}

// Without MOVEFILE_REPLACE_EXISTING nothing is replaced, and without
// MOVEFILE_COPY_ALLOWED a move to another volume is refused, never a copy.
int32_t move_path(const char *from, const char *to) {
    if (!from || !*from || !to || !*to) return -static_cast<int32_t>(ERROR_FILE_NOT_FOUND);
    if (moved(from, to)) {
        // A system that took it for a move onto itself changed nothing.
        if (is_case_change(from, to)) return change_case(from, to);
        return 0;
    }
    const int32_t cause = cause_of(GetLastError());
    if (cause == kExists && is_case_change(from, to)) return change_case(from, to);
    return cause;
}

bool is_link(const char *path) {
    if (!path) return false;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool same_file(const char *a, const char *b) {
    FileIdentity first, second;
    if (!a || !b || !directory_identity(a, first) || !directory_identity(b, second)) return false;
    return first == second;
}

// Each file flushes itself (FlushFileBuffers): there is no flush of a volume
// a process without the administrator's rights may ask for.
bool flush_volume(const char *) { return false; }

// A directory's entries are the file system's own to put on the disk.
int32_t flush_directory(const char *path) {
    if (!path || GetFileAttributesA(*path ? path : ".") == INVALID_FILE_ATTRIBUTES) return cause_of(GetLastError());
    return 0;
}

// NTFS, FAT with long names and exFAT all take 255 characters a name; a
// name in the ANSI code page has at least as many bytes as characters, so
// 255 bytes always fit.
uint32_t longest_name(const char *) { return 255; }

}  // namespace platform
