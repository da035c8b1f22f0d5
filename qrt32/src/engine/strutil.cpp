// String utilities: name-form conversions, comparison, copies, Min, PtrAdd.
#include "src/engine/engine.h"

#include <cstring>

namespace {

constexpr size_t kPasBufferSize = 1024;

// One conversion buffer per thread: the comparer calls the engine from its
// dialog thread and a worker at once.
thread_local char pas_buffer[kPasBufferSize];

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

extern "C" {

char *strPas(const char *text) {
    std::memset(pas_buffer, 0, sizeof pas_buffer);
    if (text && *text) {
        size_t length = std::strlen(text);
        // Byte 0 holds the length modulo 256; a text too long for the buffer
        // is cut, never written past it.
        if (length > kPasBufferSize - 2) length = kPasBufferSize - 2;
        pas_buffer[0] = static_cast<char>(length & 0xFF);
        std::memcpy(pas_buffer + 1, text, length);
    }
    return pas_buffer;
}

char *strpCopy(char *destination, const char *text) {
    if (!text || !destination) return destination;
    uint32_t declared = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[0])));
    size_t present = text[0] ? std::strlen(text + 1) : 0;
    if (declared <= present) {
        std::memmove(destination, text + 1, declared);
        destination[declared] = '\0';
    } else {
        std::memmove(destination, text, std::strlen(text) + 1);
    }
    return destination;
}

char *strcpy__(char *destination, const char *text) {
    if (!text || !destination) return destination;
    size_t length = std::strlen(text);
    size_t declared = static_cast<unsigned char>(text[0]);
    if (qrt::is_prefixed(text) && length > declared) {
        std::memmove(destination, text, declared + 1);
        destination[declared + 1] = '\0';
    } else {
        std::memmove(destination, text, length + 1);
    }
    return destination;
}

int32_t stricmp__(const char *a, const char *b) {
    if (!a) a = "";
    if (!b) b = "";
    if (qrt::is_prefixed(a) && *a) ++a;
    if (qrt::is_prefixed(b) && *b) ++b;
    return qrt::compare_nocase(a, b);
}

char *UpperCase(char *text) {
    if (!text) return text;
    for (char *c = text; *c; ++c) *c = upper(*c);
    return text;
}

char *_NewStr(const char *text) { return qrt::copy_string(text); }

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t MinI(int32_t a, int32_t b) { return a < b ? a : b; }

void *PtrAdd(void *address, int32_t offset) {
    qrt::pointer_lock().enter();
    uintptr_t base = reinterpret_cast<uintptr_t>(address);
    qrt::pointer_lock().leave();
    return reinterpret_cast<void *>(base + static_cast<uintptr_t>(static_cast<intptr_t>(offset)));
}

}  // extern "C"
