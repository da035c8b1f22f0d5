// A lock held by a file on POSIX systems: an open-file lock, which the
// system drops when its holder closes the file or dies (platform.h).
#include "platform/platform.h"
#include "platform/system_errors.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int32_t kHeldElsewhere = -32;
// A releaser removes the file it held; one that names a newer file each
// time we look is another process's at work, and a few tries are enough.
constexpr int kMostTries = 100;

bool names_open_file(const std::string &path, int fd) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool lock_file(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Who holds the lock, for whoever finds the file: a help, never a condition.
void write_note(int fd, const std::string &note) {
    if (::ftruncate(fd, 0) != 0) return;
    size_t done = 0;
    while (done < note.size()) {
        const ssize_t written = ::pwrite(fd, note.data() + done, note.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

}  // namespace

HeldLock::~HeldLock() { release(); }

int32_t HeldLock::acquire(const char *path, const std::string &note) {
    release();
    if (!path || !*path) return -windows_error(ENOENT);
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        const int fd = ::open(path, O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return -windows_error(errno);
        if (!lock_file(fd)) {
            const int err = errno;
            ::close(fd);
            return err == EAGAIN || err == EACCES ? kHeldElsewhere : -windows_error(err);
        }
        // The holder before us may have removed the file between our open
        // and our lock: a lock on a file no longer under that name holds
        // nothing.
        if (names_open_file(path, fd)) {
            write_note(fd, note);
            file_ = fd;
            path_ = path;
            return 0;
        }
        ::close(fd);
    }
    return kHeldElsewhere;
}

// Removed while still locked, so that nobody takes a lock on a file that
// is about to lose its name.
void HeldLock::release() {
    if (file_ < 0) return;
    if (names_open_file(path_, file_)) ::unlink(path_.c_str());
    ::close(file_);
    file_ = -1;
    path_.clear();
}

}  // namespace platform
