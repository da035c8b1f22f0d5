// Sorting a large vector on a few threads: each sorts a run of it, then runs
// are merged two by two, the merges of one round side by side.  The order
// is exactly a plain sort's whenever `less` is a total order (no two items
// equal), as the lists' sorts are: their last key is the file's place.
#ifndef COMPARE_PARALLEL_SORT_H
#define COMPARE_PARALLEL_SORT_H

#include "compare/work_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace compare {

// Below this many items one thread sorts them sooner than several start.
constexpr size_t kParallelSortFrom = size_t{1} << 15;
constexpr unsigned kMostSortThreads = 8;

// The runs a sort of `count` items is split into: a power of two, one for
// each thread the machine gives, at most eight; one for a short vector.
unsigned sort_runs(size_t count, unsigned processors);

template <typename T, typename Less>
void parallel_sort(std::vector<T> &items, Less less) {
    const unsigned runs = sort_runs(items.size(), std::thread::hardware_concurrency());
    if (runs <= 1) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    const size_t count = items.size();
    auto bound = [&](size_t run) { return static_cast<size_t>(uint64_t{count} * run / runs); };
    WorkPool pool(runs - 1);  // the calling thread takes part in each round
    pool.start(runs, [&](size_t run) { std::sort(items.begin() + bound(run), items.begin() + bound(run + 1), less); });
    pool.finish();
    std::vector<T> merged(count);
    std::vector<T> *from = &items, *to = &merged;
    for (size_t width = 1; width < runs; width *= 2) {
        pool.start(runs / (2 * width), [&](size_t pair) {
            const size_t first = bound(2 * pair * width), middle = bound((2 * pair + 1) * width),
                         last = bound((2 * pair + 2) * width);
            std::merge(from->begin() + first, from->begin() + middle, from->begin() + middle, from->begin() + last,
                       to->begin() + first, less);
        });
        pool.finish();
        std::swap(from, to);
    }
    if (from != &items) items.swap(merged);
}

}  // namespace compare

#endif
