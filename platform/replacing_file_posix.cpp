// Replacing a file on POSIX systems (Linux): an unnamed temporary linked in
// at the end, a named one where the file system has none; each held by an
// open-file lock, which is how the next save knows a named one's writer is
// gone (platform.h).
#include "platform/platform.h"
#include "platform/seam_hooks.h"
#include "platform/system_errors.h"
#include "platform/temporary_names.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using temporary::kAccessDenied;
using temporary::kDiskFull;
using temporary::kNotFound;
constexpr int32_t kNotSupported = -50;
constexpr const char *kSeparators = "/";
constexpr int kMostLinks = 40;  // as the system's own limit on a path's links

int32_t cause_of(int err) { return -windows_error(err); }

// The file a path names once its symbolic links are followed, link by link;
// a link that names no file yet gives the path of the file it would name.
bool follow_links(const std::string &path, std::string &final_path, int32_t *cause) {
    final_path = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st;
        if (::lstat(final_path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(final_path.c_str(), link, sizeof link - 1);
        if (length < 0) {
            *cause = cause_of(errno);
            return false;
        }
        const std::string named(link, static_cast<size_t>(length));
        final_path = named[0] == '/' ? named : temporary::directory_part(final_path, kSeparators) + named;
    }
    *cause = cause_of(ELOOP);
    return false;
}

// A lock of the open file description: held while the file is open,
// released when it closes, including when its process dies.  The writer
// holds a write lock; a sweeper that can take a read lock knows there is no
// writer any more.
bool take_lock(int fd, short type = F_WRLCK) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::string directory_or_dot(const std::string &path) {
    const std::string directory = temporary::directory_part(path, kSeparators);
    return directory.empty() ? std::string(".") : directory;
}

// A descriptor of a candidate temporary to test its writer's lock on, and
// the lock it can take: read access where the mode gives it, else write
// access (a lock needs one or the other; a temporary of an earlier program
// may have a write-only mode).  Never blocking on a FIFO of that name.
int open_to_lock(const std::string &path, short *type) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDONLY | flags);
    *type = F_RDLCK;
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_WRONLY | flags);
        *type = F_WRLCK;
    }
    return fd;
}

// Removes the named temporaries in `directory` that `ours` takes for its
// targets' and that no writer holds: their lock can be taken.  The name must
// still be the file locked.  One that cannot be opened or removed (another
// user's) stays, and is named once.
template <typename Ours>
void sweep(const std::string &directory, const Ours &ours) {
    DIR *listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!listing) return;
    while (struct dirent *entry = ::readdir(listing)) {
        if (!ours(entry->d_name)) continue;
        const std::string path = directory + entry->d_name;
        short type = F_RDLCK;
        const int fd = open_to_lock(path, &type);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM) temporary::note_kept(path);
            continue;
        }
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && take_lock(fd, type) &&
            ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
            ::unlink(path.c_str()) != 0 && (errno == EACCES || errno == EPERM))
            temporary::note_kept(path);
        ::close(fd);
    }
    ::closedir(listing);
}

void remove_stale(const std::string &final_path, uint32_t longest) {
    const std::string name = temporary::name_part(final_path, kSeparators);
    sweep(temporary::directory_part(final_path, kSeparators),
          [&](const char *entry) { return temporary::is_ours(entry, name, longest); });
}

// While its bytes are written, a temporary keeps its owner's read and write
// access whatever the final mode, so that if its writer dies the next save
// can open it to find the writer gone; the final mode comes once every byte
// is written, just before the flush.
constexpr mode_t kOwnerAccess = S_IRUSR | S_IWUSR;

// The file systems that cannot make unnamed files answer one of these.
bool no_unnamed_files(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// A new named temporary beside the target, locked by us.  A name taken, or a
// file a sweeper took from us before we locked it, is passed over.
int open_named(const std::string &final_path, uint32_t longest, std::string &temp, int32_t *cause) {
    static uint32_t counter = 0;  // names stay distinct between saves of one process
    const uint32_t process = static_cast<uint32_t>(::getpid());
    for (;;) {
        temp = temporary::name_for(final_path, process, __atomic_fetch_add(&counter, 1, __ATOMIC_RELAXED), longest);
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *cause = cause_of(errno);
            temp.clear();
            return -1;
        }
        struct stat st;
        if (take_lock(fd) && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
}

// Links the unnamed file under a fresh temporary name of ours (a link cannot
// replace a file), which the rename then puts in place.
int32_t link_unnamed(int fd, const std::string &final_path, uint32_t longest, std::string &temp) {
    char proc_path[64];
    std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
    static uint32_t counter = 0;
    const uint32_t process = static_cast<uint32_t>(::getpid());
    for (;;) {
        temp = temporary::name_for(final_path, process,
                                   0x80000000u | __atomic_fetch_add(&counter, 1, __ATOMIC_RELAXED), longest);
        if (::linkat(AT_FDCWD, proc_path, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno == EEXIST) continue;
        const int32_t cause = cause_of(errno);
        temp.clear();
        return cause;
    }
}

}  // namespace

int32_t ReplacingFile::open(const char *target) {
    if (!start_over(target)) return kNotFound;
    int32_t cause = 0;
    if (!follow_links(target, final_, &cause)) return cause;
    struct stat st;
    if (::stat(final_.c_str(), &st) == 0) {
        // Renaming over a read-only file would succeed here; refuse as
        // Windows does.  A FIFO or a device would be replaced by a regular
        // file (as root even /dev/null): refused too, as a directory is.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return kAccessDenied;
        replaces_ = true;
        attributes_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    }
    longest_ = longest_name(directory_or_dot(final_).c_str());
    if (!skip_stale_sweep_) remove_stale(final_, longest_);
    temp_.clear();
    int fd = seams::named_temporaries_only() ? -1
             : ::open(directory_or_dot(final_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && seams::named_temporaries_only()) errno = EOPNOTSUPP;
    if (fd >= 0) {
        take_lock(fd);
    } else if (no_unnamed_files(errno)) {
        fd = open_named(final_, longest_, temp_, &cause);
        if (fd < 0) return cause;
    } else {
        return errno == ENOENT ? -3 : cause_of(errno);  // ENOENT: the directory is missing
    }
    if (replaces_) {
        // The owner first: a change of owner may clear the set-id bits.
        if (::fchown(fd, owner_, group_) != 0 && ::fchown(fd, static_cast<uid_t>(-1), group_) != 0) {
            // Another user's file: ours it becomes, with its mode.
        }
        ::fchmod(fd, attributes_ | kOwnerAccess);
    } else if (::fstat(fd, &st) == 0) {
        attributes_ = st.st_mode & 07777;  // the process's default mode for a new file
        if ((attributes_ & kOwnerAccess) != kOwnerAccess) ::fchmod(fd, attributes_ | kOwnerAccess);
    }
    file_ = fd;
    return 0;
}

void ReplacingFile::write_failed() {
    if (failure_) return;
    const int err = errno;
    failure_ = err == 0 || err == EINTR ? kDiskFull : cause_of(err);
}

namespace {

// The bytes on the disk before the name: after a power loss the target is
// then the old file or the whole new one, never a new name on an empty file.
int32_t flush_file(int fd) {
    if (seams::save_step_fails(SaveStep::FileFlushed)) return cause_of(EIO);
    while (::fsync(fd) != 0)
        if (errno != EINTR) return cause_of(errno);
    return 0;
}

int32_t replace(const std::string &temp, const std::string &target) {
    if (seams::save_step_fails(SaveStep::Replaced)) return cause_of(EIO);
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : cause_of(errno);
}

// The new name on the disk.  The target is replaced by then, so a failure
// here (some file systems cannot flush a directory) no longer fails the save.
void flush_directory_of(const std::string &path) {
    if (seams::save_step_fails(SaveStep::DirectoryFlushed)) return;
    flush_directory(directory_or_dot(path).c_str());
}

// The old file gets a second name at `backup` before the new one takes the
// target's: its bytes are kept whatever happens after.  A target that is
// not there has nothing to keep (answers 1).
int32_t link_backup(const std::string &target, const char *backup) {
    if (::link(target.c_str(), backup) == 0) {
        // The backup's name on the disk before the target's changes.
        flush_directory(directory_or_dot(backup).c_str());
        return 0;
    }
    if (errno == ENOENT) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) return 1;
    }
    // FAT and the like have no hard links (EPERM); a file at the most
    // links its file system takes can have no more.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) return kNotSupported;
    return cause_of(errno);
}

}  // namespace

void remove_stale_temporaries(const char *target) {
    std::string final_path;
    int32_t cause = 0;
    if (target && *target && follow_links(target, final_path, &cause))
        remove_stale(final_path, longest_name(directory_or_dot(final_path).c_str()));
}

void remove_stale_temporaries_in(const char *directory, const std::set<std::string> &names) {
    if (!directory || !*directory || names.empty()) return;
    std::string path = directory;
    if (path.back() != '/') path += '/';
    const uint32_t longest = longest_name(directory);
    sweep(path, [&](const char *entry) { return temporary::is_ours_of_any(entry, names, longest); });
}

void ReplacingFile::keep_times(int64_t access_time, int64_t write_time) {
    keep_times_ = true;
    access_time_ = access_time;
    write_time_ = write_time;
}

void ReplacingFile::take_attributes_of(const char *source) {
    struct stat st;
    if (file_ < 0 || !source || ::stat(source, &st) != 0) return;
    const uint32_t had = attributes_;
    attributes_ = st.st_mode & 0777;
    // The temporary already has the mode it would be given: one call less
    // for each of many small files.
    if ((had | kOwnerAccess) != (attributes_ | kOwnerAccess)) ::fchmod(file_, attributes_ | kOwnerAccess);
}

void ReplacingFile::start_writing_out() {
    // Only a start: the flush that counts is still flush_volume's or the
    // commit's own.
    if (file_ >= 0 && failure_ == 0) ::sync_file_range(file_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int32_t ReplacingFile::commit() { return put_in_place(nullptr); }

int32_t ReplacingFile::commit_keeping_old(const char *backup) {
    if (!backup || !*backup) return kNotFound;
    return put_in_place(backup);
}

int32_t ReplacingFile::put_in_place(const char *backup) {
    if (file_ < 0) return kNotFound;
    int32_t result = failure_;
    // The final mode goes to the disk with the bytes; a writer killed from
    // here on leaves a temporary of that mode (a write-only one the sweep
    // still opens).
    if (result == 0 && (attributes_ & kOwnerAccess) != kOwnerAccess) ::fchmod(file_, attributes_);
    if (result == 0 && keep_times_) {
        struct timespec times[2] = {};
        times[0].tv_sec = static_cast<time_t>(access_time_);
        times[1].tv_sec = static_cast<time_t>(write_time_);
        if (::futimens(file_, times) != 0) result = cause_of(errno);
    }
    if (result == 0 && !defer_file_flush_) result = flush_file(file_);
    if (result == 0 && temp_.empty()) result = link_unnamed(file_, final_, longest_, temp_);
    bool backed_up = false;
    if (result == 0 && backup) {
        result = link_backup(final_, backup);
        // Nothing changed: the caller may still commit without a backup.
        if (result == kNotSupported) return result;
        backed_up = result == 0;
        if (result == 1) result = 0;
    }
    if (result == 0) result = replace(temp_, final_);
    if (result != 0 && backed_up) ::unlink(backup);
    if (result == 0 && !defer_directory_flush_) flush_directory_of(final_);
    if (result == 0) temp_.clear();
    // Closed last: the lock guards the named file until it is in place.
    discard();
    return result;
}

void ReplacingFile::discard() {
    if (file_ < 0) return;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    ::close(file_);
    file_ = -1;
    temp_.clear();
    keep_times_ = false;
}

}  // namespace platform
