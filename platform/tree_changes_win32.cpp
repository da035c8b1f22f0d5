// Directories, moves and links on Windows: what a copy from one tree into
// another needs beyond reading and replacing files.
#include "platform/platform.h"

#include <windows.h>

#include <string>

namespace platform {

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

// NTFS, FAT with long names and exFAT all take 255 characters a name; a
// name in the ANSI code page has at least as many bytes as characters, so
// 255 bytes always fit.
uint32_t longest_name(const char *) { return 255; }

}  // namespace platform
