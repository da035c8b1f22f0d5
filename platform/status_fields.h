// How a status record of the C run-time library becomes a PathStatus: POSIX
// `struct stat` and the Windows run-time's `struct _stat64` name their fields
// alike, so both platform files fill one the same way.  Private to
// platform_posix.cpp and platform_win32.cpp.
#ifndef PLATFORM_STATUS_FIELDS_H
#define PLATFORM_STATUS_FIELDS_H

#include "platform/platform.h"

#include <sys/stat.h>

namespace platform {

template <typename Stat>
PathStatus status_from(const Stat &st) {
    PathStatus status;
    const unsigned type = st.st_mode & S_IFMT;
    status.kind = type == S_IFDIR ? PathKind::Directory
                : type == S_IFREG ? PathKind::Regular
                                  : PathKind::Other;
    status.size = static_cast<uint64_t>(st.st_size);
    status.modified = static_cast<int64_t>(st.st_mtime);
    status.accessed = static_cast<int64_t>(st.st_atime);
    status.changed = static_cast<int64_t>(st.st_ctime);
    status.mode = st.st_mode;
    status.dev = static_cast<uint32_t>(st.st_dev);
    status.ino = static_cast<uint32_t>(st.st_ino);
    status.nlink = static_cast<uint32_t>(st.st_nlink);
    status.uid = static_cast<uint32_t>(st.st_uid);
    status.gid = static_cast<uint32_t>(st.st_gid);
    status.rdev = static_cast<uint32_t>(st.st_rdev);
    return status;
}

}  // namespace platform

#endif
