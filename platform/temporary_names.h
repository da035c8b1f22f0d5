// The names of the temporaries a save writes beside its target, and the
// answers of its own, shared by both systems' ReplacingFile: private to the
// platform layer.
#ifndef PLATFORM_TEMPORARY_NAMES_H
#define PLATFORM_TEMPORARY_NAMES_H

#include <cstdint>
#include <set>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace temporary {

// The answers both systems' ReplacingFile give of their own.
constexpr int32_t kNotFound = -2;
constexpr int32_t kAccessDenied = -5;
constexpr int32_t kDiskFull = -kDiskFullError;

// target + ".~" + the process id and the count in hex: "LIST.DB.~1f3a-0".
// The target's name is cut (at a character's start where names are UTF-8)
// so that the temporary's name fits `longest` bytes, the longest name the
// directory allows: a target whose name is at the limit still gets one.
std::string name_for(const std::string &target, uint32_t process, uint32_t count, uint32_t longest);
// True when `entry` (a name in the target's directory) is one of the names
// name_for gives for the target whose own name is `target_name`, cut or not.
bool is_ours(const std::string &entry, const std::string &target_name, uint32_t longest);
// True when `entry` is one of the names name_for gives for any of `names`
// (sorted target names of one directory).
bool is_ours_of_any(const std::string &entry, const std::set<std::string> &names, uint32_t longest);
// The shortest part of `target_name` any of its temporaries starts with.
std::string shortest_cut(const std::string &target_name, uint32_t longest);
// Keeps the path of a temporary a save could not remove (another user's),
// for kept_temporaries() to name once.
void note_kept(const std::string &path);
// The name part of a path (after the last of the system's `separators`).
std::string name_part(const std::string &path, const char *separators);
// The directory part, separator included ("" for a bare name).
std::string directory_part(const std::string &path, const char *separators);

}  // namespace temporary
}  // namespace platform

#endif
