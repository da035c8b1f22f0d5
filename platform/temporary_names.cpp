// The names of a save's temporaries, the same on every system.
#include "platform/temporary_names.h"

#include <cstdio>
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

}  // namespace

std::string name_for(const std::string &target, uint32_t process, uint32_t count) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%lx-%lx", static_cast<unsigned long>(process),
                  static_cast<unsigned long>(count));
    return target + suffix;
}

// Only names of exactly that form: an older program's ".~00" or a user's
// own "LIST.DB.~backup" are never taken for ours.
bool is_ours(const std::string &entry, const std::string &target_name) {
    const std::string prefix = target_name + ".~";
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t dash = entry.find('-', prefix.size());
    return dash != std::string::npos && is_hex_run(entry, prefix.size(), dash) &&
           is_hex_run(entry, dash + 1, entry.size());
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
