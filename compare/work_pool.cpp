// The scan's pool of CRC threads.
#include "compare/work_pool.h"

namespace compare {

WorkPool::WorkPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { serve(); });
        } catch (...) {
            break;  // no thread to be had: the ones there are do the work
        }
    }
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    work_given_.notify_all();
    for (std::thread &thread : threads_) thread.join();
}

void WorkPool::start(size_t count, std::function<void(size_t)> job) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        job_ = std::move(job);
        count_ = count;
        next_ = 0;
        ++batch_;
    }
    work_given_.notify_all();
}

// Items are taken one at a time under the lock and run outside it: a file's
// CRC takes far longer than taking the lock.
void WorkPool::take_items(std::unique_lock<std::mutex> &hold) {
    while (next_ < count_) {
        size_t item = next_++;
        ++running_;
        hold.unlock();
        job_(item);
        hold.lock();
        if (--running_ == 0 && next_ >= count_) work_done_.notify_all();
    }
}

void WorkPool::finish() {
    std::unique_lock<std::mutex> hold(mutex_);
    take_items(hold);
    work_done_.wait(hold, [this] { return running_ == 0; });
}

void WorkPool::serve() {
    std::unique_lock<std::mutex> hold(mutex_);
    unsigned long served = 0;
    for (;;) {
        work_given_.wait(hold, [&] { return stopping_ || batch_ != served; });
        if (stopping_) return;
        served = batch_;
        take_items(hold);
    }
}

}  // namespace compare