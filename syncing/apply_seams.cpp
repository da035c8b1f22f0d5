// The tests' hook on the blocks a copy writes.
#include "syncing/apply_seams.h"

#include <atomic>

namespace syncing {
namespace {
std::atomic<CopiedBlockObserver> observer_now{nullptr};
}

void observe_copied_blocks(CopiedBlockObserver observer) { observer_now.store(observer); }
CopiedBlockObserver copied_block_observer() { return observer_now.load(std::memory_order_relaxed); }

}  // namespace syncing
