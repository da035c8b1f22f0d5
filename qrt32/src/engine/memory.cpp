// Engine allocations: zero-initialised blocks, locked for their lifetime.
#include "src/engine/engine.h"

#include <atomic>
#include <cstring>

namespace qrt {

namespace {

// Allocations that may still succeed before every one fails; -1: no limit.
std::atomic<int> allocations_left{-1};

bool allocation_fails() {
    int left = allocations_left.load();
    while (left > 0 && !allocations_left.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

}  // namespace

void fail_allocation_after(int k) { allocations_left.store(k > 0 ? k - 1 : -1); }

void *alloc_zeroed(size_t size) {
    if (allocation_fails()) return nullptr;
    return platform::block_alloc(size);
}

void *resize_zeroed(void *block, size_t old_size, size_t new_size) {
    if (allocation_fails()) return nullptr;
    return platform::block_resize(block, old_size, new_size);
}

void release(void *block) { platform::block_free(block); }

char *copy_string(const char *text) {
    if (!text || !*text) return nullptr;
    size_t length = std::strlen(text);
    char *copy = static_cast<char *>(alloc_zeroed(length + 1));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace qrt
