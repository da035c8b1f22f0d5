// Directories, moves and links on POSIX systems: what a copy from one tree
// into another needs beyond reading and replacing files.
#include "platform/platform.h"
#include "platform/seam_hooks.h"
#include "platform/system_errors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int32_t cause_of(int err) { return -windows_error(err); }

std::string directory_of(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_entry(const char *a, const char *b) {
    struct stat first, second;
    return ::lstat(a, &first) == 0 && ::lstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether the directory holds an entry of exactly that name, byte for byte
// (a file system that ignores case finds "foo" for "Foo" by any other call).
bool has_exact_entry(const std::string &directory, const std::string &name) {
    DIR *listing = ::opendir(directory.c_str());
    if (!listing) return false;
    bool found = false;
    while (struct dirent *entry = ::readdir(listing))
        if (name == entry->d_name) {
            found = true;
            break;
        }
    ::closedir(listing);
    return found;
}

// `to` names the file `from` names only because the file system ignores
// case: the two differ in nothing else, and no entry is called `to` itself.
bool is_case_change(const std::string &from, const std::string &to) {
    return from != to && from.size() == to.size() && ::strcasecmp(from.c_str(), to.c_str()) == 0 &&
           same_entry(from.c_str(), to.c_str()) && !has_exact_entry(directory_of(to), name_of(to));
}

int renamed_without_replacing(const char *from, const char *to) {
    if (seams::no_replace_flag_refused()) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// The file system refuses the "never replace" flag (or the system has no
// such call), not the move itself.
bool flag_refused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// A move where the flag is refused: a file gets a new link, which never
// replaces anything, and loses its old one; a directory (or a file on a
// file system without links) is renamed only after `to` is seen missing.
int32_t move_without_flag(const char *from, const char *to) {
    struct stat st;
    if (::lstat(from, &st) != 0) return cause_of(errno);
    if (!S_ISDIR(st.st_mode)) {
        if (::link(from, to) == 0) {
            if (::unlink(from) == 0) return 0;
            const int err = errno;
            ::unlink(to);
            return cause_of(err);
        }
        if (errno == EEXIST || errno == EXDEV || errno == ENOENT || errno == ENOTDIR) return cause_of(errno);
    }
    if (::lstat(to, &st) == 0) return cause_of(EEXIST);
    return ::rename(from, to) == 0 ? 0 : cause_of(errno);
}

// A file system that ignores case takes a rename to the same name in
// another case for a rename onto itself and does nothing (or refuses it):
// the file goes by way of a name of its own in the same directory.
int32_t change_case(const char *from, const char *to) {
    static uint32_t counter = 0;
    const std::string directory = directory_of(from);
    for (;;) {
        char name[48];
        std::snprintf(name, sizeof name, "/.~case-%lx-%lx", static_cast<unsigned long>(::getpid()),
                      static_cast<unsigned long>(__atomic_fetch_add(&counter, 1, __ATOMIC_RELAXED)));
        const std::string between = directory + name;
        int32_t moved = renamed_without_replacing(from, between.c_str()) == 0 ? 0 : cause_of(errno);
        if (moved != 0 && flag_refused(errno)) moved = move_without_flag(from, between.c_str());
        if (moved == -80) continue;
        if (moved != 0) return moved;
        moved = renamed_without_replacing(between.c_str(), to) == 0 ? 0 : cause_of(errno);
        if (moved != 0 && flag_refused(errno)) moved = move_without_flag(between.c_str(), to);
        if (moved != 0) ::rename(between.c_str(), from);  // back where it was
        return moved;
    }
}

}  // namespace

// A part of the path missing is Windows' "path not found" (3), as there.
int32_t make_directory(const char *path) {
    if (!path || !*path) return cause_of(ENOENT);
    if (::mkdir(path, 0777) == 0) return 0;
    return errno == ENOENT ? cause_of(ENOTDIR) : cause_of(errno);
}

int32_t remove_directory(const char *path) {
    if (!path || !*path) return cause_of(ENOENT);
    return ::rmdir(path) == 0 ? 0 : cause_of(errno);
}

int32_t move_path(const char *from, const char *to) {
    if (!from || !*from || !to || !*to) return cause_of(ENOENT);
    if (is_case_change(from, to)) return change_case(from, to);
    if (renamed_without_replacing(from, to) == 0) return 0;
    if (flag_refused(errno)) return move_without_flag(from, to);
    return cause_of(errno);
}

bool is_link(const char *path) {
    struct stat st;
    return path && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

bool same_file(const char *a, const char *b) {
    struct stat first, second;
    if (!a || !b || ::stat(a, &first) != 0 || ::stat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool flush_volume(const char *path) {
    const int fd = ::open(path && *path ? path : ".", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}

int32_t flush_directory(const char *path) {
    const int fd = ::open(path && *path ? path : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return cause_of(errno);
    int32_t result = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // Some file systems have no flush of a directory: nothing to wait for.
        if (errno != EINVAL && errno != EROFS) result = cause_of(errno);
        break;
    }
    ::close(fd);
    return result;
}

uint32_t longest_name(const char *directory) {
    const long limit = ::pathconf(directory && *directory ? directory : ".", _PC_NAME_MAX);
    return limit > 0 && limit < 65536 ? static_cast<uint32_t>(limit) : 255;
}

}  // namespace platform
