/*
 * Walks a directory on a worker thread and passes what it finds to the dialog as heap objects in
 * posted messages. start() hands the thread a job of its own; the thread gathers paths and sizes,
 * posts them in timed batches and then posts the end, with a text if the directory had a problem.
 * A successful post passes ownership to the receiver. A run is closed by ended() once the end
 * message arrives, or by stop(), which also clears the queue.
 */
#include "size_walk.h"

#include <memory>

#include "walk/top_directory.h"

namespace {

struct WalkJob {
    WalkRequest request;
};

// Posts a batch; the dialog deletes it (or nobody, if it is gone).
void post_batch(HWND dialog, WalkBatch &batch) {
    if (batch.paths.empty()) return;
    auto posted = std::make_unique<WalkBatch>();
    // Swapping leaves the caller's batch empty, ready to be filled with the next entries.
    posted->paths.swap(batch.paths);
    posted->sizes.swap(batch.sizes);
    // Ownership is given up only after a successful post; otherwise the unique_ptr frees the batch
    // here.
    if (PostMessageA(dialog, kWalkBatch, 0, reinterpret_cast<LPARAM>(posted.get()))) posted.release();
}

DWORD WINAPI size_walk(LPVOID parameter) {
    std::unique_ptr<WalkJob> job(static_cast<WalkJob *>(parameter));
    const WalkRequest &request = job->request;
    auto end = std::make_unique<WalkEnd>();
    const walk::TopProblem problem = walk::top_directory_problem(request.directory);
    if (problem == walk::TopProblem::None) {
        WalkBatch batch;
        DWORD last_post = GetTickCount();
        walk::WalkDirectory(request.directory, request.options, walk::kTopDepth,
                            [&](const std::string &path, const platform::DirEntry &listed, const platform::PathStatus &) {
                                batch.paths.push_back(path);
                                batch.sizes.push_back(listed.size);
                                const DWORD now = GetTickCount();
                                // 1000 / 20 makes 50 ms between posts. The entry is already
                                // stored, so returning only delays it, and the unsigned difference
                                // survives the tick count's wrap to 0.
                                if (now - last_post < 1000 / kBatchesPerSecond) return;
                                post_batch(request.dialog, batch);
                                last_post = now;
                            });
        // Sends the entries gathered since the last timed post, ahead of the end message.
        post_batch(request.dialog, batch);
    } else {
        end->problem = walk::top_problem_text(request.directory, problem);
    }
    if (PostMessageA(request.dialog, kWalkEnded, 0, reinterpret_cast<LPARAM>(end.get()))) end.release();
    return 0;
}

// Deletes what the thread posted and the dialog will now never take.
void drop_posted(HWND dialog) {
    MSG message;
    // The two message numbers are adjacent, so this range takes just them. PeekMessageA sees only
    // the calling thread's queue, so this must run on the dialog's thread.
    while (PeekMessageA(&message, dialog, kWalkBatch, kWalkEnded, PM_REMOVE)) {
        if (message.message == kWalkBatch) delete reinterpret_cast<WalkBatch *>(message.lParam);
        if (message.message == kWalkEnded) delete reinterpret_cast<WalkEnd *>(message.lParam);
    }
}

}  // namespace

bool SizeWalk::start(WalkRequest request) {
    stop();
    stop_requested_ = false;
    dialog_ = request.dialog;
    // The worker reads this object's flag, so the object must outlive the thread; the destructor's
    // stop() sees to that.
    request.options.stop = &stop_requested_;
    auto job = std::make_unique<WalkJob>();
    job->request = std::move(request);
    thread_ = CreateThread(nullptr, 0, size_walk, job.get(), 0, nullptr);
    if (!thread_) return false;
    job.release();  // the thread's now
    return true;
}

void SizeWalk::ended() {
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);  // it has posted its last message
    CloseHandle(thread_);
    thread_ = nullptr;
}

void SizeWalk::stop() {
    if (!thread_) return;
    stop_requested_ = true;
    WaitForSingleObject(thread_, INFINITE);  // the worker only posts: it never waits for the dialog
    CloseHandle(thread_);
    thread_ = nullptr;
    // Only after the wait can nothing more be posted, so the queue is emptied last.
    drop_posted(dialog_);
}
