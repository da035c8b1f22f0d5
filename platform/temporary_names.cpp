// The names of a save's temporaries, the same on every system.
#include "platform/temporary_names.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace platform {
namespace temporary {

namespace {

std::mutex kept_lock;
std::set<std::string> kept_named;        // every path named so far
std::vector<std::string> kept_waiting;  // those not yet handed out

bool is_hex_run(const std::string &text, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How much of the target's name goes before a suffix of `suffix_length`
// bytes: all of it when the whole fits, else what fits, never ending in the
// middle of a character where names are UTF-8.
size_t kept_length(const std::string &name, size_t suffix_length, uint32_t longest) {
    if (name.size() + suffix_length <= longest) return name.size();
    size_t kept = longest > suffix_length ? longest - suffix_length : 0;
    if (names_are_utf8())
        while (kept > 0 && is_continuation_byte(name[kept])) --kept;
    return kept;
}

constexpr size_t kLongestSuffix = 2 + 8 + 1 + 8;  // ".~" and two 32-bit counts in hex

}  // namespace

std::string name_for(const std::string &target, uint32_t process, uint32_t count, uint32_t longest) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%lx-%lx", static_cast<unsigned long>(process),
                  static_cast<unsigned long>(count));
    const size_t name_at = target.find_last_of(platform::path_separator() == '/' ? "/" : "\\/:");
    const size_t name_start = name_at == std::string::npos ? 0 : name_at + 1;
    const std::string name = target.substr(name_start);
    return target.substr(0, name_start) + name.substr(0, kept_length(name, std::strlen(suffix), longest)) + suffix;
}

// Only names of exactly that form: an older program's ".~00" or a user's
// own "LIST.DB.~backup" are never taken for ours, nor a shorter name that
// is not the cut name_for makes for this suffix.
bool is_ours(const std::string &entry, const std::string &target_name, uint32_t longest) {
    const size_t suffix_at = entry.rfind(".~");
    if (suffix_at == std::string::npos) return false;
    const size_t dash = entry.find('-', suffix_at + 2);
    if (dash == std::string::npos || !is_hex_run(entry, suffix_at + 2, dash) || !is_hex_run(entry, dash + 1, entry.size()))
        return false;
    const size_t suffix_length = entry.size() - suffix_at;
    return suffix_at == kept_length(target_name, suffix_length, longest) &&
           entry.compare(0, suffix_at, target_name, 0, suffix_at) == 0;
}

bool is_ours_of_any(const std::string &entry, const std::set<std::string> &names, uint32_t longest) {
    const size_t suffix_at = entry.rfind(".~");
    if (suffix_at == std::string::npos) return false;
    // A cut name is the start of its target's: only the names that start
    // with what stands before the suffix can be its target.
    const std::string before = entry.substr(0, suffix_at);
    for (auto name = names.lower_bound(before); name != names.end() && name->compare(0, before.size(), before) == 0;
         ++name)
        if (is_ours(entry, *name, longest)) return true;
    return false;
}

std::string shortest_cut(const std::string &target_name, uint32_t longest) {
    return target_name.substr(0, kept_length(target_name, kLongestSuffix, longest));
}

void note_kept(const std::string &path) {
    std::lock_guard<std::mutex> hold(kept_lock);
    if (kept_named.insert(path).second) kept_waiting.push_back(path);
}

std::string name_part(const std::string &path, const char *separators) {
    const size_t at = path.find_last_of(separators);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string directory_part(const std::string &path, const char *separators) {
    const size_t at = path.find_last_of(separators);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

}  // namespace temporary

std::vector<std::string> kept_temporaries() {
    std::lock_guard<std::mutex> hold(temporary::kept_lock);
    std::vector<std::string> found;
    found.swap(temporary::kept_waiting);
    return found;
}

}  // namespace platform
