#include "report.h"

#include <cstdio>

namespace fm_host {

namespace {

FILE *report = nullptr;
bool held_so_far = true;

}  // namespace

bool open_report(const char *path) {
    report = std::fopen(path, "w");
    return report != nullptr;
}

void close_report() {
    if (report) std::fclose(report);
    report = nullptr;
}

// Flushed at once: the scenario reads the report while the host runs, and a
// host that crashes keeps what it wrote.
void note(const std::string &line) {
    if (!report) return;
    std::fprintf(report, "%s\n", line.c_str());
    std::fflush(report);
}

void check(bool held, const std::string &what) {
    if (!held) held_so_far = false;
    note((held ? "ok: " : "FAIL: ") + what);
}

bool all_held() { return held_so_far; }

}  // namespace fm_host
