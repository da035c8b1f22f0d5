// A few threads that stay for a whole scan and share out one batch of work
// at a time, while the thread that hands the batches over goes on with its
// own work (the walk) in between.
#ifndef COMPARE_WORK_POOL_H
#define COMPARE_WORK_POOL_H

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace compare {

class WorkPool {
public:
    // Up to `threads` threads; fewer (none at all) when the system has no
    // more to give: then finish() does all the work itself.
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool &) = delete;
    WorkPool &operator=(const WorkPool &) = delete;
    // Hands over items 0..count-1; job(i) is called once for each, on any
    // thread.  The batch before must be finished.
    void start(size_t count, std::function<void(size_t)> job);
    // Takes part in the batch until no item is left, then waits until every
    // item is done.
    void finish();

private:
    void serve();
    // Runs items of the current batch until none is left to take.
    void take_items(std::unique_lock<std::mutex> &hold);

    std::mutex mutex_;
    std::condition_variable work_given_, work_done_;
    std::function<void(size_t)> job_;
    size_t count_ = 0, next_ = 0, running_ = 0;
    unsigned long batch_ = 0;  // counts the batches handed over
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace compare

#endif
