// The progress line on standard error: files visited, and megabytes read
// when CRCs are computed; or, for work whose whole is known (a copy), files
// and bytes done of their totals.  It shows only on a terminal, only once the work
// has taken half a second, and is redrawn in place at most ten times a
// second; clear() takes it away before anything else is written.  The two
// sides of a compare are scanned at the same time: the counts are shared,
// and either thread may draw.
#ifndef CLI_PROGRESS_H
#define CLI_PROGRESS_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace cli {

class Progress {
public:
    // shown false: every call does nothing (not a terminal, or --quiet).
    Progress(std::FILE *err, bool shown);
    ~Progress() { clear(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // What is being done ("scanning"); the counts start from 0, and the
    // half-second wait anew.
    void begin(const std::string &what);
    // The same for work of a known whole: done() then says how far it is.
    void begin(const std::string &what, uint64_t total_files, uint64_t total_bytes);
    void file_visited();
    void bytes_read(uint64_t bytes);
    void done(uint64_t files, uint64_t bytes);
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    void draw();
    std::FILE *err_;
    const bool shown_;
    std::string line_of(uint64_t files, uint64_t bytes) const;
    std::atomic<uint64_t> files_{0};
    std::atomic<uint64_t> bytes_{0};
    std::mutex drawing_;  // guards what follows
    std::string what_;
    uint64_t total_files_ = 0, total_bytes_ = 0;  // 0 and 0: no whole known
    Clock::time_point started_, drawn_;
    size_t width_ = 0;  // of the line on screen; 0 when none is
};

}  // namespace cli

#endif
