// The size scanner's walk, on a thread of its own so that the dialog stays
// responsive and can stop it.  The worker touches no window: it posts the
// dialog what it found in batches, at most kBatchesPerSecond of them, and a
// last message when it has ended; the dialog thread adds them to the list
// and the totals.
#ifndef PELUN32_SIZE_WALK_H
#define PELUN32_SIZE_WALK_H

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "walk/walk.h"

// lparam: a WalkBatch, the dialog's to delete.
constexpr UINT kWalkBatch = WM_APP + 20;
// lparam: a WalkEnd, the dialog's to delete.  Posted after the last batch.
constexpr UINT kWalkEnded = WM_APP + 21;

// About the dialog's repaint rate while a walk runs.
constexpr DWORD kBatchesPerSecond = 20;

struct WalkBatch {
    std::vector<std::string> paths;  // in the order found
    std::vector<uint64_t> sizes;     // as the listing gives them, one per path
};

struct WalkEnd {
    std::string problem;  // why the directory could not be walked; "" when it was
};

struct WalkRequest {
    HWND dialog = nullptr;
    std::string directory;
    walk::WalkOptions options;  // its stop flag set by the starter
};

// One dialog's walk: at most one at a time.
class SizeWalk {
public:
    SizeWalk() = default;
    ~SizeWalk() { stop(); }
    SizeWalk(const SizeWalk &) = delete;
    SizeWalk &operator=(const SizeWalk &) = delete;

    // Starts the walk; false when no thread could be made for it.
    bool start(WalkRequest request);
    bool running() const { return thread_ != nullptr; }
    // Called when kWalkEnded arrives: the thread has done its last post.
    void ended();
    // Stops a running walk before its next entry, waits for its thread and
    // drops what it posted that the dialog has not taken yet.
    void stop();

private:
    HWND dialog_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_requested_{false};
};

#endif
