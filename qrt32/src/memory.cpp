// Engine allocations: zero-initialised blocks, locked for their lifetime.
#include "engine.h"

#include <cstring>

namespace qrt {

void *alloc_zeroed(size_t size) { return platform::block_alloc(size); }

void release(void *block) { platform::block_free(block); }

char *copy_string(const char *text) {
    if (!text || !*text) return nullptr;
    size_t length = std::strlen(text);
    char *copy = static_cast<char *>(alloc_zeroed(length + 1));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace qrt
