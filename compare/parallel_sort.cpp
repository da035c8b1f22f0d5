/*
 * Picks how many runs parallel_sort splits its vector into.
 */
#include "compare/parallel_sort.h"

namespace compare {

unsigned sort_runs(size_t count, unsigned processors) {
    if (count < kParallelSortFrom) return 1;
    // Stays 1 when processors is 0 (unknown); 6 processors give 4.
    unsigned runs = 1;
    while (runs * 2 <= std::min(processors, kMostSortThreads)) runs *= 2;
    return runs;
}

}  // namespace compare
