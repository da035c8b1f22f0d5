// The platform layer on 32-bit Windows.
#include "platform/platform.h"
#include "platform/file_times_win32.h"
#include "platform/seam_hooks.h"
#include "platform/status_fields.h"

#include <windows.h>
#include <winternl.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <new>

namespace platform {

// ---- Memory blocks ----------------------------------------------------------
// Movable, zero-initialised global memory, locked at once and kept locked.

void *block_alloc(size_t size) {
    HGLOBAL handle = GlobalAlloc(GHND, size ? size : 1);
    if (!handle) return nullptr;
    void *block = GlobalLock(handle);
    if (!block) GlobalFree(handle);
    return block;
}

void *block_resize(void *block, size_t old_size, size_t new_size) {
    if (!block) return block_alloc(new_size);
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    HGLOBAL grown = GlobalReAlloc(handle, new_size ? new_size : 1, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) {
        GlobalLock(handle);
        return nullptr;
    }
    void *moved = GlobalLock(grown);
    // GMEM_ZEROINIT zeroes only what the system adds; make sure of our part.
    if (moved && new_size > old_size)
        std::memset(static_cast<char *>(moved) + old_size, 0, new_size - old_size);
    return moved;
}

void block_free(void *block) {
    if (!block) return;
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

void *block_handle(void *block) { return block ? GlobalHandle(block) : nullptr; }

// ---- Guarded memory copy ------------------------------------------------------
// Both ranges are probed in the process itself before the copy: an
// inaccessible side makes the copy fail without a fault.  (ReadProcessMemory
// on our own process does the same but costs a server round trip per record
// under Wine.)

bool guarded_copy(void *destination, const void *source, size_t n) {
    if (n == 0) return true;
    if (!destination || !source) return false;
    if (IsBadReadPtr(source, n) || IsBadWritePtr(destination, n)) return false;
    std::memmove(destination, source, n);
    return true;
}

// ---- Locks --------------------------------------------------------------------

static_assert(sizeof(CRITICAL_SECTION) <= 64, "lock storage too small");

Lock::Lock() { InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION *>(storage_)); }
Lock::~Lock() { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION *>(storage_)); }
void Lock::enter() { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION *>(storage_)); }
void Lock::leave() { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION *>(storage_)); }

// ---- Files ----------------------------------------------------------------------

namespace {

HANDLE as_handle(int32_t file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }

int32_t last_error() {
    DWORD err = GetLastError();
    return err ? -static_cast<int32_t>(err) : -31;
}

}  // namespace

// CreateFile instead of the classic OpenFile: paths up to the system's own
// limit, with the same error numbers.
int32_t file_open(const char *path, OpenMode mode) {
    if (!path || !*path) return -ERROR_FILE_NOT_FOUND;
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    switch (mode) {
    case OpenMode::Read: break;
    case OpenMode::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    case OpenMode::Create:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    case OpenMode::Write: access = GENERIC_WRITE; break;
    case OpenMode::CreateNew:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_NEW;
        break;
    }
    HANDLE h = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
}

int32_t file_read(int32_t file, void *buffer, uint32_t count) {
    DWORD got = 0;
    if (!ReadFile(as_handle(file), buffer, count, &got, nullptr)) return -1;
    return static_cast<int32_t>(got);
}

int32_t file_write(int32_t file, const void *buffer, uint32_t count) {
    if (seams::write_should_kill()) TerminateProcess(GetCurrentProcess(), 9);
    if (seams::write_should_fail(count)) {
        SetLastError(ERROR_DISK_FULL);
        return -1;
    }
    DWORD put = 0;
    if (!WriteFile(as_handle(file), buffer, count, &put, nullptr)) return -1;
    return static_cast<int32_t>(put);
}

int64_t file_seek(int32_t file, int64_t offset, Seek from) {
    DWORD method = from == Seek::Begin ? FILE_BEGIN : from == Seek::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER move, at;
    move.QuadPart = offset;
    if (!SetFilePointerEx(as_handle(file), move, &at, method)) return -1;
    return at.QuadPart;
}

void file_close(int32_t file) {
    if (file >= 0) CloseHandle(as_handle(file));
}

int32_t file_delete(const char *path) { return DeleteFileA(path) ? 0 : last_error(); }

bool file_exists(const char *path) {
    if (!path) return false;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool free_bytes(const char *directory, uint64_t *bytes) {
    DWORD per_cluster = 0, per_sector = 0, free_clusters = 0, clusters = 0;
    const char *root = directory && *directory ? directory : nullptr;
    if (!GetDiskFreeSpaceA(root, &per_cluster, &per_sector, &free_clusters, &clusters)) return false;
    *bytes = static_cast<uint64_t>(per_sector) * per_cluster * free_clusters;
    return true;
}

void error_box(const char *text) {
    MessageBoxA(GetFocus(), text ? text : "", nullptr, MB_OK | MB_ICONERROR);
}

bool file_dos_date_time(int32_t file, uint16_t *dos_date, uint16_t *dos_time) {
    FILETIME written;
    WORD date = 0, time = 0;
    if (!GetFileTime(as_handle(file), nullptr, nullptr, &written)) return false;
    if (!FileTimeToDosDateTime(&written, &date, &time)) return false;
    *dos_date = date;
    *dos_time = time;
    return true;
}

bool file_dos_time(int32_t file, uint16_t *dos_time) {
    uint16_t date = 0;
    return file_dos_date_time(file, &date, dos_time);
}

void message_box(const char *text, const char *caption) {
    if (seams::box_observed(text, caption)) return;
    MessageBoxA(GetActiveWindow(), text ? text : "", caption ? caption : "", MB_OK);
}

bool file_attributes(int32_t file, uint32_t *attributes) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(as_handle(file), &info)) return false;
    *attributes = info.dwFileAttributes;
    return true;
}

FILETIME file_time_of(int64_t unix_time) {
    // 100-nanosecond intervals since 1601.
    const int64_t kEpochDifference = 11644473600LL;
    uint64_t ticks = static_cast<uint64_t>(unix_time + kEpochDifference) * 10000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// The run-time's 64-bit calls (its time_t is 32 bits wide on i686).
bool local_time(int64_t seconds, std::tm *out) {
    __time64_t when = seconds;
    const std::tm *converted = _localtime64(&when);
    if (!out || !converted) return false;
    *out = *converted;
    return true;
}

bool local_seconds(std::tm *local, int64_t *seconds) {
    const __time64_t converted = _mktime64(local);
    if (converted == static_cast<__time64_t>(-1)) return false;
    *seconds = static_cast<int64_t>(converted);
    return true;
}

bool set_file_times(const char *path, int64_t access_time, int64_t write_time) {
    if (!path) return false;
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FILETIME accessed = file_time_of(access_time), written = file_time_of(write_time);
    BOOL ok = SetFileTime(h, nullptr, &accessed, &written);
    CloseHandle(h);
    return ok != 0;
}

namespace {

uint64_t ticks_of(const FILETIME &ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME file_time_from_ticks(uint64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

}  // namespace

QuietReader::QuietReader(const char *path) {
    if (!path) return;
    HANDLE h = CreateFileA(path, GENERIC_READ | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)  // no right to set times: read all the same
        h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    file_ = static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
    FILETIME accessed;
    if (GetFileTime(h, nullptr, &accessed, nullptr)) {
        accessed_ = ticks_of(accessed);
        have_times_ = true;
    }
    // Asked after the times are taken: under Wine the question moves the
    // access time, which the close then puts back.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);  // a device or pipe: never a file's contents
        file_ = -1;
    }
}

QuietReader::~QuietReader() {
    if (file_ < 0) return;
    HANDLE h = as_handle(file_);
    // Only the access time: reading leaves the write time alone, and putting
    // it back would undo a write another program made while we read.  (The
    // handle flag that keeps the access time from moving is ignored by Wine.)
    if (have_times_) {
        FILETIME accessed = file_time_from_ticks(accessed_);
        SetFileTime(h, nullptr, &accessed, nullptr);  // a failure is of no consequence
    }
    CloseHandle(h);
}

int32_t QuietReader::read(void *buffer, uint32_t count) { return file_read(file_, buffer, count); }

// ---- Current directory ---------------------------------------------------------

uint32_t current_directory(char *buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    DWORD length = GetCurrentDirectoryA(size, buffer);
    return length < size ? length : 0;
}

bool set_current_directory(const char *path) { return path && SetCurrentDirectoryA(path); }

std::string full_path(const std::string &path) {
    if (path.empty()) return std::string();
    DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::string();
    std::string full(needed, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return std::string();
    full.resize(length);
    return full;
}

// ---- Directory listing and path status -------------------------------------------

char path_separator() { return '\\'; }

bool names_are_utf8() { return false; }

namespace {

uint64_t as_u64(const FILETIME &time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// FILETIME ticks (100 ns since 1601) as seconds since 1970, rounded down as
// the run-time library's status call does.
int64_t unix_seconds(const FILETIME &time) {
    const int64_t kTicksFrom1601To1970 = 116444736000000000LL;
    int64_t ticks = static_cast<int64_t>(as_u64(time)) - kTicksFrom1601To1970;
    int64_t seconds = ticks / 10000000;
    if (ticks % 10000000 < 0) --seconds;
    return seconds;
}

std::wstring wide_of(const std::string &text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// The name in the ANSI code page; false when the conversion loses or
// replaces a character (it does not convert back to the same name).
bool ansi_of(const wchar_t *wide, std::string &text) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    text.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, &text[0], n, nullptr, nullptr);
    text.resize(static_cast<size_t>(n - 1));
    return wide_of(text) == wide;
}

// A name the Win32 calls change or refuse when they parse a path: one with a
// character Windows forbids in names (the Z: drive shows Linux names that have
// them), or ending in a dot or a blank, which path parsing strips.
bool win32_would_change(const wchar_t *name) {
    size_t length = 0;
    for (const wchar_t *c = name; *c; ++c, ++length)
        if (*c < 32 || std::wcschr(L"*?\"<>|:\\/", *c)) return true;
    return length > 0 && (name[length - 1] == L'.' || name[length - 1] == L' ') &&
           std::wcscmp(name, L".") != 0 && std::wcscmp(name, L"..") != 0;
}

// The name an ANSI call can open the entry by: the long name when it survives
// the code page, else the short name.
void choose_name(const WIN32_FIND_DATAW &data, DirEntry &entry) {
    std::string name;
    if (!win32_would_change(data.cFileName) && ansi_of(data.cFileName, name)) {
        entry.name = name;
        return;
    }
    // Wine makes short names of some such names that keep the ":" or "\".
    std::string short_name;
    if (data.cAlternateFileName[0] && !win32_would_change(data.cAlternateFileName) &&
        ansi_of(data.cAlternateFileName, short_name)) {
        entry.name = short_name;
        return;
    }
    entry.name = name;
    entry.name_unusable = true;
}

// Drive number the run-time library's status call gives (0 = A:): the path's
// drive letter, else the current drive.
uint32_t drive_number(const std::string &directory) {
    char letter = 0;
    if (directory.size() >= 2 && directory[1] == ':') letter = directory[0];
    else {
        char current[MAX_PATH];
        DWORD n = GetCurrentDirectoryA(sizeof current, current);
        if (n >= 2 && n < sizeof current && current[1] == ':') letter = current[0];
    }
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? static_cast<uint32_t>(letter - 'A') : 0;
}

bool is_program_name(const std::string &name) {
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char &c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext == ".EXE" || ext == ".COM" || ext == ".BAT" || ext == ".CMD";
}

// The status the run-time library's status call would give, made from the
// find data: the listing already holds size, times and attributes, and a
// status call per file costs more than the listing under Wine.
PathStatus status_of(const WIN32_FIND_DATAW &data, const std::string &name, uint32_t drive) {
    const unsigned kRead = _S_IREAD | (_S_IREAD >> 3) | (_S_IREAD >> 6);
    const unsigned kWrite = _S_IWRITE | (_S_IWRITE >> 3) | (_S_IWRITE >> 6);
    const unsigned kExec = _S_IEXEC | (_S_IEXEC >> 3) | (_S_IEXEC >> 6);
    PathStatus status;
    const DWORD attributes = data.dwFileAttributes;
    const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.kind = directory ? PathKind::Directory
                : (attributes & FILE_ATTRIBUTE_DEVICE) ? PathKind::Other
                                                       : PathKind::Regular;
    status.size = directory ? 0 : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.modified = unix_seconds(data.ftLastWriteTime);
    status.accessed = unix_seconds(data.ftLastAccessTime);
    status.changed = unix_seconds(data.ftCreationTime);
    unsigned mode = (directory ? _S_IFDIR | kExec : _S_IFREG | (is_program_name(name) ? kExec : 0)) | kRead;
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) mode |= kWrite;
    status.mode = mode;
    status.dev = status.rdev = drive;
    status.nlink = 1;
    return status;
}

void copy_find_data(const WIN32_FIND_DATAW &data, uint32_t drive, DirEntry &entry) {
    entry = DirEntry();
    choose_name(data, entry);
    entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.attributes = data.dwFileAttributes;
    entry.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.is_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry.creation_time = as_u64(data.ftCreationTime);
    entry.access_time = as_u64(data.ftLastAccessTime);
    entry.write_time = as_u64(data.ftLastWriteTime);
    // A link to a file is listed with the link's own data: the status call
    // follows it to the file.
    if (entry.is_link && !entry.is_directory) return;
    entry.status = status_of(data, entry.name, drive);
    entry.has_status = true;
}

}  // namespace

bool path_fits(const std::string &path) { return path.size() < MAX_PATH; }

// The run-time library's 64-bit status call: sizes beyond 2 GiB stay right.
PathStatus path_status(const char *path) {
    struct _stat64 st;
    if (!path || _stat64(path, &st) != 0) return PathStatus();
    return status_from(st);
}

namespace {

// The root a volume is asked by: drive letter, colon and backslash, or "\"
// for a path without a drive.
std::string volume_root(const char *path) {
    if (path && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':')
        return std::string(path, 2) + "\\";
    return "\\";
}

struct VolumeFacts {
    DWORD serial = 0;
    std::string file_system;
};

// What the volume holding a path says of itself, asked once per root: under
// Wine every question goes to the device (and fails for Z:), which costs a
// millisecond each time.
VolumeFacts volume_facts(const char *path) {
    static Lock lock;
    static std::map<std::string, VolumeFacts> by_root;
    std::string root = volume_root(path);
    Hold hold(lock);
    auto known = by_root.find(root);
    if (known != by_root.end()) return known->second;
    VolumeFacts facts;
    char name[64] = "";
    if (!GetVolumeInformationA(root.c_str(), nullptr, 0, &facts.serial, nullptr, nullptr, name, sizeof name)) {
        facts.serial = 0;  // the volume would not say (Wine's Z: often will not)
        name[0] = '\0';
    }
    facts.file_system = name;
    by_root[root] = facts;
    return facts;
}

// The file index of an open file, asked without the volume's serial number
// that GetFileInformationByHandle adds (a device query under Wine).
bool file_index(HANDLE h, uint64_t &index) {
    FILE_INTERNAL_INFORMATION info;
    IO_STATUS_BLOCK io;
    if (NtQueryInformationFile(h, &io, &info, sizeof info, FileInternalInformation) != 0) return false;
    index = static_cast<uint64_t>(info.IndexNumber.QuadPart);
    return true;
}

}  // namespace

// Within a walk every directory entered lies on the volume of the one the
// walk began in (a mounted volume is reached only through a reparse point,
// which a walk does not enter), so the volume is told by the path's root.
bool directory_identity(const std::string &path, FileIdentity &identity) {
    // "C:" alone names the current directory of drive C; the walk lists its root.
    std::string name = path.empty() || path.back() == ':' ? path + "\\" : path;
    HANDLE h = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = file_index(h, identity.file);
    CloseHandle(h);
    if (!ok) return false;
    identity.volume = volume_facts(name.c_str()).serial;
    // Some network file systems give every file index 0: no identity at all,
    // or every directory would look like its own parent.
    return identity.file != 0;
}

std::string file_system_name(const char *path, const PathStatus &) { return volume_facts(path).file_system; }

// The listing is read from a handle on the directory, in the form that also
// gives every entry's file id (FindFirstFile reads the same records without
// it): a directory's identity then comes with its parent's listing, where
// asking for it would cost an open and a close more per directory (two
// server round trips each under Wine).
struct DirListing::State {
    HANDLE directory = INVALID_HANDLE_VALUE;
    uint32_t drive = 0;
    uint64_t volume = 0;
    size_t next = 0;          // offset of the next record in `records`
    bool have_records = false;
    alignas(8) unsigned char records[64 * 1024];

    // One batch of records; the first one restarts the listing.  False at
    // the end or on an error.
    bool read_records(bool first) {
        const FILE_INFO_BY_HANDLE_CLASS kind = first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
        next = 0;
        have_records = GetFileInformationByHandleEx(directory, kind, records, sizeof records) != 0;
        return have_records;
    }
};

namespace {

FILETIME file_time_of_ticks(const LARGE_INTEGER &ticks) {
    return file_time_from_ticks(static_cast<uint64_t>(ticks.QuadPart));
}

// A record in the find data's form.  False when the name is longer than the
// find data holds (the ANSI calls could not open it either).
bool find_data_of(const FILE_ID_BOTH_DIR_INFO &record, WIN32_FIND_DATAW &data) {
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = record.FileAttributes;
    data.ftCreationTime = file_time_of_ticks(record.CreationTime);
    data.ftLastAccessTime = file_time_of_ticks(record.LastAccessTime);
    data.ftLastWriteTime = file_time_of_ticks(record.LastWriteTime);
    const uint64_t size = static_cast<uint64_t>(record.EndOfFile.QuadPart);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    const size_t length = record.FileNameLength / sizeof(WCHAR);
    const size_t short_length = static_cast<unsigned char>(record.ShortNameLength) / sizeof(WCHAR);
    const size_t kept = length < MAX_PATH ? length : MAX_PATH - 1;
    std::memcpy(data.cFileName, record.FileName, kept * sizeof(WCHAR));
    if (short_length < sizeof data.cAlternateFileName / sizeof(WCHAR))
        std::memcpy(data.cAlternateFileName, record.ShortName, short_length * sizeof(WCHAR));
    return kept == length;
}

}  // namespace

DirListing::DirListing(const std::string &directory) {
    State *state = new (std::nothrow) State;
    if (!state) return;
    // "C:" alone and "" name the roots of drive C and of the current drive.
    const std::string name = directory.empty() || directory.back() == ':' ? directory + "\\" : directory;
    state->directory = CreateFileW(wide_of(name).c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A file opens too, but will not be listed: the first read tells.
    if (state->directory == INVALID_HANDLE_VALUE ||
        (!state->read_records(true) && GetLastError() != ERROR_NO_MORE_FILES)) {
        if (state->directory != INVALID_HANDLE_VALUE) CloseHandle(state->directory);
        delete state;
        return;
    }
    state->drive = drive_number(directory);
    state->volume = volume_facts(name.c_str()).serial;
    state_ = state;
}

DirListing::~DirListing() {
    if (!state_) return;
    CloseHandle(state_->directory);
    delete state_;
}

bool DirListing::next(DirEntry &entry) {
    if (!state_ || !state_->have_records) return false;
    if (state_->next == SIZE_MAX && !state_->read_records(false))
        return false;  // ERROR_NO_MORE_FILES, or the listing broke off
    // Records start on 8-byte boundaries; one that would run past the batch
    // ends the listing rather than be read beyond it.
    const size_t fixed = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);
    const size_t at = state_->next;
    if (at % 8 != 0 || at + fixed > sizeof state_->records) return false;
    const FILE_ID_BOTH_DIR_INFO &record = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(state_->records + at);
    if (at + fixed + record.FileNameLength > sizeof state_->records) return false;
    WIN32_FIND_DATAW data;
    const bool whole_name = find_data_of(record, data);
    state_->next = record.NextEntryOffset ? at + record.NextEntryOffset : SIZE_MAX;
    copy_find_data(data, state_->drive, entry);
    if (!whole_name) entry.name_unusable = true;
    entry.identity.volume = state_->volume;
    entry.identity.file = static_cast<uint64_t>(record.FileId.QuadPart);
    entry.has_identity = entry.is_directory && entry.identity.file != 0;
    return true;
}

std::string windows_form(const std::string &path) { return path; }

void make_windows_form(std::string &) {}

// ---- Profile (INI) files ----------------------------------------------------------

std::string profile_read(const char *file, const char *section, const char *key,
                         const char *default_value, size_t max_length) {
    std::string value(max_length + 1, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, default_value ? default_value : "", &value[0],
                                       static_cast<DWORD>(value.size()), file);
    value.resize(n);
    return value;
}

bool profile_write(const char *file, const char *section, const char *key, const char *value) {
    return WritePrivateProfileStringA(section, key, value, file) != 0;
}

// ---- Sound and process ----------------------------------------------------------

void beep() {
    seams::beep_heard();
    MessageBeep(0xFFFFFFFF);  // the simple beep of the default sound device
}

uint32_t process_id() { return GetCurrentProcessId(); }

// cmd /c answers the exit code of the command it ran.
int run_command(const std::string &command_line) { return std::system(command_line.c_str()); }

// ---- Console --------------------------------------------------------------------

// A console answers its mode; a file or a pipe does not.
bool stderr_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The C runtime's heap gives whole free regions back by itself.
void release_free_memory() {}

}  // namespace platform
