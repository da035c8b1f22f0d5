// Engine-wide state: the locks and the count of processes using the engine.
#include "src/engine/engine.h"

#include <atomic>

namespace qrt {

// Function-local statics: built on first use, whatever order the loader
// runs initialisers in.
platform::Lock &client_list_lock() {
    static platform::Lock lock;
    return lock;
}

platform::Lock &guarded_copy_lock() {
    static platform::Lock lock;
    return lock;
}

platform::Lock &pointer_lock() {
    static platform::Lock lock;
    return lock;
}

namespace {
std::atomic<int32_t> processes{0};
}

void engine_attach() {
    client_list_lock();
    guarded_copy_lock();
    pointer_lock();
    ++processes;
}

void engine_detach() { --processes; }

int32_t process_count() { return processes.load(); }

}  // namespace qrt
