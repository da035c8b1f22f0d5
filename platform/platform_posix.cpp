// The platform layer on POSIX systems (Linux).
#include "platform/platform.h"
#include "platform/seam_hooks.h"
#include "platform/status_fields.h"
#include "platform/system_errors.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csetjmp>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <strings.h>
#include <unistd.h>

namespace platform {

// ---- Memory blocks ----------------------------------------------------------

void *block_alloc(size_t size) { return std::calloc(1, size ? size : 1); }

void *block_resize(void *block, size_t old_size, size_t new_size) {
    void *grown = std::realloc(block, new_size ? new_size : 1);
    if (grown && new_size > old_size)
        std::memset(static_cast<char *>(grown) + old_size, 0, new_size - old_size);
    return grown;
}

void block_free(void *block) { std::free(block); }

void *block_handle(void *block) { return block; }

// ---- Guarded memory copy ------------------------------------------------------
// A fault inside the copy is caught by our SIGSEGV/SIGBUS handler, which jumps
// back out of the copy: a bad address costs a failed copy, not the process, and
// a good one costs no system call.  Faults elsewhere go on to the handler that
// was there before ours.

namespace {

thread_local sigjmp_buf *active_guard = nullptr;
struct sigaction previous_segv, previous_bus;

void on_fault(int signal, siginfo_t *, void *) {
    if (sigjmp_buf *guard = active_guard) {
        active_guard = nullptr;
        siglongjmp(*guard, 1);
    }
    // Not a guarded copy: give the fault back to whoever handled it before.
    sigaction(signal, signal == SIGSEGV ? &previous_segv : &previous_bus, nullptr);
}

void install_fault_handler() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previous_segv);
    sigaction(SIGBUS, &action, &previous_bus);
}

// Touches one byte of every page of the range, in our own code, so that a
// wild address is caught before any checked library copy sees it.
__attribute__((no_sanitize("address", "undefined"), noinline)) void probe(const void *at, size_t n) {
    const volatile unsigned char *bytes = static_cast<const volatile unsigned char *>(at);
    const size_t kPage = 4096;
    for (size_t offset = 0; offset < n; offset += kPage) (void)bytes[offset];
    (void)bytes[n - 1];
}

// The same for the range about to be written, touched by writing the bytes
// the copy is about to put there: a page never touched before is then mapped
// once, writable, rather than first as the shared zero page on a read and
// copied again on the write, which in a process with several threads costs
// every other processor a flush of its address cache.  Ranges that overlap
// are only read: an early write could change the source before it is copied.
__attribute__((no_sanitize("address", "undefined"), noinline)) void probe_for_write(void *at, const void *from,
                                                                                     size_t n) {
    const uintptr_t to = reinterpret_cast<uintptr_t>(at), source = reinterpret_cast<uintptr_t>(from);
    if (to < source + n && source < to + n) return probe(at, n);
    volatile unsigned char *bytes = static_cast<volatile unsigned char *>(at);
    const unsigned char *copied = static_cast<const unsigned char *>(from);
    const size_t kPage = 4096;
    for (size_t offset = 0; offset < n; offset += kPage) bytes[offset] = copied[offset];
    bytes[n - 1] = copied[n - 1];
}

}  // namespace

bool guarded_copy(void *destination, const void *source, size_t n) {
    if (n == 0) return true;
    if (!destination || !source) return false;
    static std::once_flag installed;
    std::call_once(installed, install_fault_handler);
    sigjmp_buf guard;
    if (sigsetjmp(guard, 0) != 0) return false;  // a fault jumped back here
    active_guard = &guard;
    probe(source, n);
    probe_for_write(destination, source, n);
    std::memmove(destination, source, n);
    active_guard = nullptr;
    return true;
}

// ---- Locks --------------------------------------------------------------------

static_assert(sizeof(std::recursive_mutex) <= 64, "lock storage too small");

Lock::Lock() { new (storage_) std::recursive_mutex(); }
Lock::~Lock() { reinterpret_cast<std::recursive_mutex *>(storage_)->~recursive_mutex(); }
void Lock::enter() { reinterpret_cast<std::recursive_mutex *>(storage_)->lock(); }
void Lock::leave() { reinterpret_cast<std::recursive_mutex *>(storage_)->unlock(); }

// ---- Files ----------------------------------------------------------------------

int32_t windows_error(int err) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: return 5;
    case EROFS: return kWriteProtectedError;
    case ENOMEM: return 8;
    case EBUSY: return 32;
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENOSPC: case EDQUOT: return 112;
    case ENAMETOOLONG: return 206;
    case EXDEV: return 17;         // not the same device
    case EOPNOTSUPP: return 50;    // not supported
    case ENOTEMPTY: return 145;    // the directory is not empty
    case ELOOP: return kNameNotResolvedError;
    default: return 31;  // a device error
    }
}

namespace {

// Windows tells a missing file (2) from a missing directory on its path (3).
int32_t open_error(const char *path, int err) {
    if (err != ENOENT) return windows_error(err);
    std::string parent(path);
    size_t slash = parent.find_last_of('/');
    if (slash == std::string::npos) return 2;
    parent.resize(slash ? slash : 1);
    struct stat st;
    return (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? 2 : 3;
}

}  // namespace

int32_t file_open(const char *path, OpenMode mode) {
    if (!path || !*path) return -windows_error(ENOENT);
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::Write: flags |= O_WRONLY; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    int fd = ::open(path, flags, 0666);
    if (fd < 0) return -open_error(path, errno);
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -windows_error(EACCES);
    }
    return fd;
}

namespace {

// Calls `move` (a read or a write of the bytes from `done` on) until all
// `count` bytes have moved or a call moves none: an interrupted call is
// repeated, and a failure after some bytes answers the bytes moved so far.
template <typename Move>
int32_t move_all(uint32_t count, Move move) {
    uint32_t total = 0;
    while (total < count) {
        ssize_t moved = move(total);
        if (moved < 0) {
            if (errno == EINTR) continue;
            return total ? static_cast<int32_t>(total) : -1;
        }
        if (moved == 0) break;  // the end of the file; a write of nothing would never end
        total += static_cast<uint32_t>(moved);
    }
    return static_cast<int32_t>(total);
}

}  // namespace

int32_t file_read(int32_t file, void *buffer, uint32_t count) {
    char *at = static_cast<char *>(buffer);
    return move_all(count, [&](uint32_t done) { return ::read(file, at + done, count - done); });
}

int32_t file_write(int32_t file, const void *buffer, uint32_t count) {
    if (seams::write_should_kill()) ::kill(::getpid(), SIGKILL);
    if (seams::write_should_fail(count)) {
        errno = ENOSPC;
        return -1;
    }
    const char *at = static_cast<const char *>(buffer);
    return move_all(count, [&](uint32_t done) { return ::write(file, at + done, count - done); });
}

int64_t file_seek(int32_t file, int64_t offset, Seek from) {
    int whence = from == Seek::Begin ? SEEK_SET : from == Seek::Current ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(file, static_cast<off_t>(offset), whence);
    return at < 0 ? -1 : static_cast<int64_t>(at);
}

void file_close(int32_t file) {
    if (file >= 0) ::close(file);
}

int32_t file_delete(const char *path) {
    return ::unlink(path) == 0 ? 0 : -windows_error(errno);
}

bool file_exists(const char *path) {
    struct stat st;
    return path && ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool free_bytes(const char *directory, uint64_t *bytes) {
    struct statvfs fs;
    if (::statvfs(directory && *directory ? directory : ".", &fs) != 0) return false;
    *bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}

void error_box(const char *text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

void message_box(const char *text, const char *caption) {
    if (seams::box_observed(text, caption)) return;
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}

bool local_time(int64_t seconds, std::tm *out) {
    const time_t when = static_cast<time_t>(seconds);
    return out && localtime_r(&when, out) != nullptr;
}

bool local_seconds(std::tm *local, int64_t *seconds) {
    const time_t converted = mktime(local);
    if (converted == static_cast<time_t>(-1)) return false;
    *seconds = static_cast<int64_t>(converted);
    return true;
}

bool file_dos_date_time(int32_t file, uint16_t *dos_date, uint16_t *dos_time) {
    struct stat st;
    if (fstat(file, &st) != 0) return false;
    time_t when = st.st_mtime;
    struct tm parts;
    if (!gmtime_r(&when, &parts)) return false;
    // DOS dates count years from 1980 and cannot hold earlier ones.
    int year = parts.tm_year + 1900 - 1980;
    if (year < 0) year = 0;
    if (year > 127) year = 127;
    *dos_date = static_cast<uint16_t>((year << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    *dos_time = static_cast<uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) |
                                      (parts.tm_sec / 2));
    return true;
}

bool file_dos_time(int32_t file, uint16_t *dos_time) {
    uint16_t date = 0;
    return file_dos_date_time(file, &date, dos_time);
}

bool file_attributes(int32_t file, uint32_t *attributes) {
    struct stat st;
    if (fstat(file, &st) != 0) return false;
    const uint32_t kReadOnly = 0x01, kDirectory = 0x10, kArchive = 0x20;
    uint32_t a = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
    if (!(st.st_mode & S_IWUSR)) a |= kReadOnly;
    *attributes = a;
    return true;
}

bool set_file_times(const char *path, int64_t access_time, int64_t write_time) {
    struct timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(access_time);
    times[1].tv_sec = static_cast<time_t>(write_time);
    return path && utimensat(AT_FDCWD, path, times, 0) == 0;
}

QuietReader::QuietReader(const char *path) {
    if (!path) return;
    // O_NOATIME is refused (EPERM) on files of other owners: open plainly then.
    // O_NONBLOCK: opening a FIFO must not wait for a writer (regular files,
    // the only ones read, ignore the flag).
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path, flags | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = ::open(path, flags);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    file_ = fd;
}

QuietReader::~QuietReader() {
    if (file_ >= 0) ::close(file_);
}

int32_t QuietReader::read(void *buffer, uint32_t count) { return file_read(file_, buffer, count); }

// ---- Current directory ---------------------------------------------------------

uint32_t current_directory(char *buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    if (!::getcwd(buffer, size)) return 0;
    return static_cast<uint32_t>(std::strlen(buffer));
}

bool set_current_directory(const char *path) { return path && ::chdir(path) == 0; }

std::string full_path(const std::string &path) {
    if (path.empty()) return std::string();
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? std::string() : absolute.lexically_normal().string();
}

// ---- Directory listing and path status -------------------------------------------

char path_separator() { return '/'; }

bool names_are_utf8() { return true; }

namespace {

// Seconds and nanoseconds since 1970 as a FILETIME value (100 ns since 1601).
uint64_t as_filetime(const struct timespec &time) {
    const int64_t kSecondsFrom1601To1970 = 11644473600LL;
    if (time.tv_sec < -kSecondsFrom1601To1970) return 0;
    return static_cast<uint64_t>(time.tv_sec + kSecondsFrom1601To1970) * 10000000u +
           static_cast<uint64_t>(time.tv_nsec / 100);
}

// The listing data Windows would give, made from the entry's status, and the
// status itself, so that walks need not ask for it again.
void copy_status(const struct stat &st, DirEntry &entry) {
    entry.status = status_from(st);
    entry.has_status = true;
    const uint32_t kReadOnly = 0x01, kDirectory = 0x10, kArchive = 0x20;
    entry.is_directory = S_ISDIR(st.st_mode);
    entry.identity.volume = static_cast<uint64_t>(st.st_dev);
    entry.identity.file = static_cast<uint64_t>(st.st_ino);
    entry.has_identity = entry.is_directory;
    entry.size = entry.is_directory ? 0 : static_cast<uint64_t>(st.st_size);
    entry.attributes = entry.is_directory ? kDirectory : kArchive;
    if (!(st.st_mode & S_IWUSR)) entry.attributes |= kReadOnly;
    entry.creation_time = as_filetime(st.st_ctim);
    entry.access_time = as_filetime(st.st_atim);
    entry.write_time = as_filetime(st.st_mtim);
}

}  // namespace

struct DirListing::State {
    DIR *dir = nullptr;
};

DirListing::DirListing(const std::string &directory) {
    DIR *dir = ::opendir(directory.empty() ? "/" : directory.c_str());
    if (!dir) return;
    state_ = new (std::nothrow) State;
    if (state_) state_->dir = dir;
    else ::closedir(dir);
}

DirListing::~DirListing() {
    if (!state_) return;
    ::closedir(state_->dir);
    delete state_;
}

bool DirListing::next(DirEntry &entry) {
    if (!state_) return false;
    struct dirent *found = ::readdir(state_->dir);
    if (!found) return false;
    entry = DirEntry();
    entry.name = found->d_name;
    if (entry.name == "." || entry.name == "..") {
        entry.is_directory = true;  // callers skip them: no status asked
        return true;
    }
    // The status of the entry itself; one that cannot be read (a dangling
    // link, say) keeps size 0 and what the listing says of its type.
    struct stat st;
    const int dir = dirfd(state_->dir);
    if (found->d_type == DT_LNK) entry.is_link = true;
    else if (found->d_type == DT_UNKNOWN)
        entry.is_link = ::fstatat(dir, found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    if (::fstatat(dir, found->d_name, &st, 0) == 0) copy_status(st, entry);
    else entry.is_directory = found->d_type == DT_DIR;
    // The lists keep directories in the Windows form, where a backslash
    // separates their parts: a directory named with one would pass for two.
    // A file keeps its name apart from its directory, so any byte but the
    // separator may stand in it.
    if (entry.is_directory && entry.name.find('\\') != std::string::npos) entry.name_unusable = true;
    return true;
}

bool directory_identity(const std::string &path, FileIdentity &identity) {
    struct stat st;
    if (::stat(path.empty() ? "/" : path.c_str(), &st) != 0) return false;
    identity.volume = static_cast<uint64_t>(st.st_dev);
    identity.file = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool path_fits(const std::string &path) { return path.size() < PATH_MAX; }

PathStatus path_status(const char *path) {
    struct stat st;
    if (!path || ::stat(path, &st) != 0) return PathStatus();
    return status_from(st);
}

namespace {

// The names of the file systems a Linux machine commonly holds files on.
const char *linux_file_system(unsigned long magic) {
    switch (magic) {
    case 0xEF53: return "EXT4";
    case 0x01021994: return "TMPFS";
    case 0x58465342: return "XFS";
    case 0x9123683E: return "BTRFS";
    case 0x794C7630: return "OVERLAY";
    case 0x6969: return "NFS";
    case 0x4D44: return "FAT";
    case 0x5346544E: return "NTFS";
    case 0x65735546: return "FUSE";
    case 0x2FC12FC1: return "ZFS";
    default: return "";
    }
}

}  // namespace

std::string file_system_name(const char *path, const PathStatus &status) {
    static Lock lock;
    static std::map<uint32_t, std::string> by_device;
    Hold hold(lock);
    auto known = by_device.find(status.dev);
    if (known != by_device.end()) return known->second;
    struct statfs fs;
    std::string name = (path && ::statfs(path, &fs) == 0) ? linux_file_system(static_cast<unsigned long>(fs.f_type)) : "";
    by_device[status.dev] = name;
    return name;
}

std::string windows_form(const std::string &path) {
    std::string form = path;
    make_windows_form(form);
    return form;
}

void make_windows_form(std::string &path) {
    // Without a branch, so that the compiler may do many bytes at a time.
    for (char &c : path) c = c == '/' ? '\\' : c;
}

// ---- Profile (INI) files ----------------------------------------------------------
// A small reader and writer of the format the Windows profile functions use.

namespace {

std::string trimmed(const std::string &text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Lines are bytes, NULs included: a name matches only when all its bytes do
// (ASCII letters without regard to case).
bool same_name(const std::string &a, const char *b) {
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section a line opens, or false when it opens none.
bool section_of(const std::string &line, std::string *name) {
    std::string t = trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    *name = trimmed(t.substr(1, t.size() - 2));
    return true;
}

// The key and value of a "key=value" line, or false.
bool entry_of(const std::string &line, std::string *key, std::string *value) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    *key = trimmed(line.substr(0, equals));
    *value = trimmed(line.substr(equals + 1));
    return !key->empty();
}

std::vector<std::string> profile_lines(const char *file) {
    std::vector<std::string> lines;
    std::FILE *in = file ? std::fopen(file, "r") : nullptr;
    if (!in) return lines;
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(in);
    return lines;
}

}  // namespace

std::string profile_read(const char *file, const char *section, const char *key,
                         const char *default_value, size_t max_length) {
    std::string value = default_value ? default_value : "";
    bool in_section = false;
    for (const std::string &line : profile_lines(file)) {
        std::string name, entry_key, entry_value;
        if (section_of(line, &name)) {
            in_section = same_name(name, section);
        } else if (in_section && entry_of(line, &entry_key, &entry_value) &&
                   same_name(entry_key, key)) {
            value = entry_value;
            break;
        }
    }
    if (value.size() > max_length) value.resize(max_length);
    return value;
}

bool profile_write(const char *file, const char *section, const char *key, const char *value) {
    if (!file || !section || !key) return false;
    std::vector<std::string> lines = profile_lines(file);
    const std::string entry = std::string(key) + "=" + (value ? value : "");
    bool in_section = false, written = false;
    size_t section_end = 0;  // where a new key of the section goes
    bool section_found = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name, entry_key, entry_value;
        if (section_of(lines[i], &name)) {
            in_section = same_name(name, section);
            if (in_section) {
                section_found = true;
                section_end = i + 1;
            }
        } else if (in_section) {
            if (entry_of(lines[i], &entry_key, &entry_value) && same_name(entry_key, key)) {
                lines[i] = entry;
                written = true;
            } else if (!trimmed(lines[i]).empty()) {
                section_end = i + 1;
            }
        }
    }
    if (!written && section_found) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(section_end), entry);
    } else if (!written) {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    }
    // Written as every save is, so a failed write leaves the old file.  Every
    // byte of every line, NULs included: a line is written back exactly as it
    // was read, so that it means the same when read again.
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    ReplacingFile out;
    return out.open(file) == 0 && out.write(text.data(), static_cast<uint32_t>(text.size())) && out.commit() == 0;
}

// ---- Sound and process ----------------------------------------------------------

// No system beep here: the observer alone hears it.
void beep() {
    seams::beep_heard();
}

uint32_t process_id() { return static_cast<uint32_t>(::getpid()); }

int run_command(const std::string &command_line) {
    const int status = std::system(command_line.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// ---- Console --------------------------------------------------------------------

bool stderr_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

void release_free_memory() {
#if defined(__GLIBC__)
    // One caller at a time: the command line's two sides sort on two threads,
    // and a first malloc_trim sets up the allocator's state unguarded (seen
    // as a crash under AddressSanitizer, whose allocator leaves that state
    // unmade until then).
    static std::mutex trimming;
    std::lock_guard<std::mutex> one_at_a_time(trimming);
    malloc_trim(0);
#endif
}

}  // namespace platform
