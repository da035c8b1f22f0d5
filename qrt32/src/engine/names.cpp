// The two name forms: NUL-terminated and length-prefixed.
#include "src/engine/engine.h"

#include <cstring>

namespace qrt {

namespace {

// Turns names of either form into plain text, fixed slots or path copies, and compares text
// without regard to ASCII case. The name converters share name_chars, which finds where the
// characters start and how many there are. Paths are judged by a stricter test of their own.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The characters of a name and how many there are, in either form.
const char *name_chars(const char *name, size_t *length) {
    if (!name) {
        *length = 0;
        return "";
    }
    if (is_prefixed(name)) {
        size_t declared = static_cast<unsigned char>(name[0]);
        // The length byte may claim more than the text holds, so counting also stops at the first
        // NUL.
        size_t present = strnlen(name + 1, declared);
        *length = present < declared ? present : declared;
        return name + 1;
    }
    *length = std::strlen(name);
    return name;
}

}  // namespace

void plain_name(const char *name, char *out, size_t out_size) {
    if (out_size == 0) return;
    size_t length;
    const char *chars = name_chars(name, &length);
    if (length > out_size - 1) length = out_size - 1;
    std::memcpy(out, chars, length);
    out[length] = '\0';
}

// Clearing the whole slot first supplies the closing NUL and leaves no old bytes behind a shorter
// name.
void name_to_slot(const char *name, TbName slot, bool to_upper) {
    std::memset(slot, 0, TB_NAME_SLOT);
    size_t length;
    const char *chars = name_chars(name, &length);
    const size_t kMaxChars = TB_NAME_SLOT - 2;  // length byte and NUL
    if (length > kMaxChars) length = kMaxChars;
    slot[0] = static_cast<char>(length);
    for (size_t i = 0; i < length; ++i) slot[1 + i] = to_upper ? upper(chars[i]) : chars[i];
}

char *path_text(const char *path) {
    if (!path) return nullptr;
    size_t length = std::strlen(path);
    size_t declared = static_cast<unsigned char>(path[0]);
    // The first byte counts as a length only if it matches the rest exactly: a 5 followed by five
    // characters. '/' is 47, so without its exclusion a plain 48-character absolute path would
    // lose its slash.
    bool prefixed = length > 0 && declared < 65 && declared + 1 == length && path[0] != '/' &&
                    path[0] != '.';
    const char *chars = prefixed ? path + 1 : path;
    size_t count = prefixed ? declared : length;
    char *out = static_cast<char *>(alloc_zeroed(count + 1));
    if (out) std::memcpy(out, chars, count);
    return out;
}

int compare_nocase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(upper(*a));
        unsigned char y = static_cast<unsigned char>(upper(*b));
        // Equal characters end the loop only at the shared NUL, giving 0.
        if (x != y || x == 0) return x - y;
    }
}

}  // namespace qrt
