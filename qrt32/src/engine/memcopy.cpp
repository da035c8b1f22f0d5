// The guarded memory copy through which every record transfer goes.
#include "src/engine/engine.h"

namespace {

// Moves bytes between a caller's buffer and an address displaced by a signed offset, with reads
// and writes taking turns under one shared lock.
const uint8_t *at_offset(const void *address, int32_t offset) {
    uintptr_t base = reinterpret_cast<uintptr_t>(address);
    return reinterpret_cast<const uint8_t *>(base + static_cast<uintptr_t>(static_cast<intptr_t>(offset)));
}

}  // namespace

extern "C" {

int32_t QRTMemoryRead(const void *address, int32_t offset, void *destination, int32_t count) {
    // A null pointer or a count of zero or less copies nothing and still answers 0.
    if (!address || !destination || count <= 0) return 0;
    platform::Hold hold(qrt::guarded_copy_lock());
    platform::guarded_copy(destination, at_offset(address, offset), static_cast<size_t>(count));
    return 0;
}

int32_t QRTMemoryWrite(void *address, int32_t offset, const void *source, int32_t count) {
    if (!address || !source || count <= 0) return 0;
    platform::Hold hold(qrt::guarded_copy_lock());
    // The cast only removes the const that at_offset adds; the caller's address was writable.
    platform::guarded_copy(const_cast<uint8_t *>(at_offset(address, offset)), source,
                       static_cast<size_t>(count));
    return 0;
}

}  // extern "C"
