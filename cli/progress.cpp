// The progress line.
#include "cli/progress.h"

#include "cli/messages.h"

namespace cli {

namespace {

constexpr auto kFirstShown = std::chrono::milliseconds(500);
constexpr auto kRedrawn = std::chrono::milliseconds(100);

}  // namespace

// begin() sets started_ and drawn_, which have no initial value of their own, before a draw can
// read them.
Progress::Progress(std::FILE *err, bool shown) : err_(err), shown_(shown) { begin(""); }

void Progress::begin(const std::string &what) { begin(what, 0, 0); }

// width_ is kept: a line still on screen from the work before is then overwritten in full by the
// next draw.
void Progress::begin(const std::string &what, uint64_t total_files, uint64_t total_bytes) {
    std::lock_guard<std::mutex> hold(drawing_);
    what_ = what;
    total_files_ = total_files;
    total_bytes_ = total_bytes;
    files_ = 0;
    bytes_ = 0;
    started_ = Clock::now();
    drawn_ = started_;
}

void Progress::file_visited() {
    ++files_;
    if (shown_) draw();
}

void Progress::bytes_read(uint64_t bytes) {
    bytes_ += bytes;
    if (shown_) draw();
}

// Sets the counts where the two calls above add to them: the caller passes running totals, not
// steps.
void Progress::done(uint64_t files, uint64_t bytes) {
    files_ = files;
    bytes_ = bytes;
    if (shown_) draw();
}

// Reads what_ and the totals, so the caller must hold drawing_. Without totals, 2500000 bytes show
// as "2 MB read", rounded down.
std::string Progress::line_of(uint64_t files, uint64_t bytes) const {
    std::string line = "tarvik: " + what_ + ": " + std::to_string(files);
    if (total_files_ == 0 && total_bytes_ == 0) {
        line += " files";
        if (bytes > 0) line += ", " + std::to_string(bytes / 1000000) + " MB read";
        return line;
    }
    return line + " of " + std::to_string(total_files_) + " files, " + size_text(bytes) + " of " +
           size_text(total_bytes_);
}

// The thread that finds the line being drawn leaves it to the other.
void Progress::draw() {
    // Trying the lock keeps a scanning thread from waiting on the terminal. Nothing is lost, as
    // the counts are already stored and the next draw reads them.
    std::unique_lock<std::mutex> hold(drawing_, std::try_to_lock);
    if (!hold.owns_lock()) return;
    const Clock::time_point now = Clock::now();
    // With width_ 0 only the half second counts: calls at 400, 520, 580 and 630 ms draw at 520 and
    // 630.
    if (now - started_ < kFirstShown || (width_ > 0 && now - drawn_ < kRedrawn)) return;
    drawn_ = now;
    std::string line = line_of(files_.load(), bytes_.load());
    const size_t width = line.size();
    if (width < width_) line.append(width_ - width, ' ');  // over the longer line before
    std::fprintf(err_, "\r%s", line.c_str());
    std::fflush(err_);
    // The padded length: 35 characters over a line of 40 leave 40 here, until clear() resets it.
    width_ = line.size();
}

void Progress::clear() {
    std::lock_guard<std::mutex> hold(drawing_);
    // With nothing drawn, nothing is written, so the destructor may call this after an earlier
    // clear().
    if (width_ == 0) return;
    std::fprintf(err_, "\r%s\r", std::string(width_, ' ').c_str());
    std::fflush(err_);
    width_ = 0;
}

}  // namespace cli
