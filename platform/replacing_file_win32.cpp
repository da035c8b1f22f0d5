// Replacing a file on Windows: a named temporary beside the target, held
// open by its writer until it has replaced the target.  A temporary that can
// be opened with no sharing at all has no writer any more (platform.h).
#include "platform/platform.h"
#include "platform/file_times_win32.h"
#include "platform/seam_hooks.h"
#include "platform/temporary_names.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

using temporary::kAccessDenied;
using temporary::kDiskFull;
using temporary::kNotFound;
constexpr const char *kSeparators = "\\/:";
// The attributes a copy takes from its source.
constexpr DWORD kTakenAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
// The attributes a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE as_handle(int32_t file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }

int32_t cause_of(DWORD err) { return err ? -static_cast<int32_t>(err) : -31; }

// Removes the temporaries of the target that nobody holds open: an open with
// no sharing succeeds only then, and deletes the file when it closes.  One
// this user may not delete (another user's) stays, and is named once.
void remove_stale(const std::string &target) {
    const std::string directory = temporary::directory_part(target, kSeparators);
    const std::string name = temporary::name_part(target, kSeparators);
    const uint32_t longest = longest_name(directory.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + temporary::shortest_cut(name, longest) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!temporary::is_ours(found.cFileName, name, longest)) continue;
        const std::string path = directory + found.cFileName;
        HANDLE stale = CreateFileA(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
        else if (GetLastError() == ERROR_ACCESS_DENIED) temporary::note_kept(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A new temporary beside the target.  It is shared for deleting so that it
// can be renamed while we hold it open, and never for a sweeper's open
// without sharing.
HANDLE open_named(const std::string &target, std::string &temp, int32_t *cause) {
    static LONG counter = 0;
    const uint32_t process = GetCurrentProcessId();
    const uint32_t longest = longest_name(temporary::directory_part(target, kSeparators).c_str());
    for (;;) {
        temp = temporary::name_for(target, process, static_cast<uint32_t>(InterlockedIncrement(&counter)), longest);
        HANDLE h = CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) continue;
        *cause = cause_of(err);
        temp.clear();
        return INVALID_HANDLE_VALUE;
    }
}

// The bytes on the disk before the name: after a power loss the target is
// then the old file or the whole new one, never a new name on an empty file.
int32_t flush_file(int32_t file) {
    if (seams::save_step_fails(SaveStep::FileFlushed)) return cause_of(ERROR_IO_DEVICE);
    return FlushFileBuffers(as_handle(file)) ? 0 : cause_of(GetLastError());
}

// Moved while still open, so that no sweeper can take it before it is in
// place; a system that cannot rename an open file gets it closed first.
// The move returns once it is on the disk.
int32_t move_into_place(int32_t &file, const std::string &temp, const std::string &target) {
    if (seams::save_step_fails(SaveStep::Replaced)) return cause_of(ERROR_IO_DEVICE);
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExA(temp.c_str(), target.c_str(), flags)) return 0;
    CloseHandle(as_handle(file));
    file = -1;
    if (MoveFileExA(temp.c_str(), target.c_str(), flags)) return 0;
    return cause_of(GetLastError());
}

// ReplaceFile leaves the replaced file at `backup`; it needs the
// replacement closed on some systems.  Where the replaced file went to the
// backup but the replacement stayed where it was, the old file comes back,
// so that the target's name is never left empty.
int32_t replace_keeping(int32_t &file, const std::string &temp, const std::string &target, const char *backup) {
    if (seams::save_step_fails(SaveStep::Replaced)) return cause_of(ERROR_IO_DEVICE);
    if (ReplaceFileA(target.c_str(), temp.c_str(), backup, 0, nullptr, nullptr)) return 0;
    CloseHandle(as_handle(file));
    file = -1;
    if (ReplaceFileA(target.c_str(), temp.c_str(), backup, 0, nullptr, nullptr)) return 0;
    const DWORD err = GetLastError();
    if (err == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) MoveFileExA(backup, target.c_str(), MOVEFILE_WRITE_THROUGH);
    return cause_of(err);
}

}  // namespace

int32_t ReplacingFile::open(const char *target) {
    if (!start_over(target)) return kNotFound;
    final_ = target;
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return kAccessDenied;
        replaces_ = true;
        attributes_ = attributes & kKeptAttributes;
    }
    if (!skip_stale_sweep_) remove_stale(final_);
    int32_t cause = 0;
    HANDLE h = open_named(final_, temp_, &cause);
    if (h == INVALID_HANDLE_VALUE) return cause;
    file_ = static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
    return 0;
}

void ReplacingFile::write_failed() {
    if (failure_) return;
    const DWORD err = GetLastError();
    failure_ = err == 0 ? kDiskFull : cause_of(err);
}

void remove_stale_temporaries(const char *target) {
    if (target && *target) remove_stale(target);
}

// Each name's sweep is a search for that name's temporaries alone: no
// listing of the whole directory to save here.
void remove_stale_temporaries_in(const char *directory, const std::set<std::string> &names) {
    if (!directory || !*directory) return;
    std::string path = directory;
    if (std::string(kSeparators).find(path.back()) == std::string::npos) path += '\\';
    for (const std::string &name : names) remove_stale(path + name);
}

void ReplacingFile::start_writing_out() {}

void ReplacingFile::keep_times(int64_t access_time, int64_t write_time) {
    keep_times_ = true;
    access_time_ = access_time;
    write_time_ = write_time;
}

void ReplacingFile::take_attributes_of(const char *source) {
    const DWORD attributes = source ? GetFileAttributesA(source) : INVALID_FILE_ATTRIBUTES;
    if (file_ < 0 || attributes == INVALID_FILE_ATTRIBUTES) return;
    attributes_ = attributes & kTakenAttributes;
    attributes_taken_ = true;
}

int32_t ReplacingFile::commit() { return put_in_place(nullptr); }

int32_t ReplacingFile::commit_keeping_old(const char *backup) {
    if (!backup || !*backup) return kNotFound;
    return put_in_place(backup);
}

int32_t ReplacingFile::put_in_place(const char *backup) {
    if (file_ < 0) return kNotFound;
    int32_t result = failure_;
    // A read-only temporary could not be opened for the move on every
    // system: read-only comes once it has the target's name.
    const DWORD final_attributes = attributes_;
    if (result == 0 && (final_attributes & ~FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(temp_.c_str(), final_attributes & ~FILE_ATTRIBUTE_READONLY);
    if (result == 0 && keep_times_) {
        const FILETIME accessed = file_time_of(access_time_), written = file_time_of(write_time_);
        if (!SetFileTime(as_handle(file_), nullptr, &accessed, &written)) result = cause_of(GetLastError());
    }
    if (result == 0 && !defer_file_flush_) result = flush_file(file_);
    const bool keeps_old = backup && GetFileAttributesA(final_.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (result == 0) result = keeps_old ? replace_keeping(file_, temp_, final_, backup) : move_into_place(file_, temp_, final_);
    // The replaced file's attributes follow a replacement; the ones asked for win.
    if (result == 0 && (attributes_taken_ || (final_attributes & FILE_ATTRIBUTE_READONLY) || keeps_old))
        SetFileAttributesA(final_.c_str(), final_attributes ? final_attributes : FILE_ATTRIBUTE_NORMAL);
    if (result == 0) temp_.clear();
    discard();
    return result;
}

void ReplacingFile::discard() {
    if (file_ >= 0) {
        CloseHandle(as_handle(file_));
        keep_times_ = false;
    }
    file_ = -1;
    if (!temp_.empty()) DeleteFileA(temp_.c_str());
    temp_.clear();
}

}  // namespace platform
