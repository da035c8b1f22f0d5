// The progress line on standard error: files visited, and megabytes read
// when CRCs are computed.  It shows only on a terminal, only once the work
// has taken half a second, and is redrawn in place at most ten times a
// second; clear() takes it away before anything else is written.
#ifndef CLI_PROGRESS_H
#define CLI_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

class Progress {
public:
    // shown false: every call does nothing (not a terminal, or --quiet).
    Progress(std::FILE *err, bool shown);
    ~Progress() { clear(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // What is being done ("scanning C:\DATA", "comparing"); restarts the
    // half-second wait.
    void begin(const std::string &what);
    void files_visited(uint32_t files);
    void bytes_read(uint64_t bytes);
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    void draw();
    std::FILE *err_;
    bool shown_;
    std::string what_;
    uint32_t files_ = 0;
    uint64_t bytes_ = 0;
    Clock::time_point started_, drawn_;
    size_t width_ = 0;  // of the line on screen; 0 when none is
};

}  // namespace cli

#endif
