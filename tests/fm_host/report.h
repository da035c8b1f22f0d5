// The host's report: one line per finding, "FAIL: ..." for a failed check.
#ifndef TARVIK_FM_HOST_REPORT_H
#define TARVIK_FM_HOST_REPORT_H

#include <string>

namespace fm_host {

bool open_report(const char *path);
void close_report();
void note(const std::string &line);
void check(bool held, const std::string &what);
// True while every check so far has held.
bool all_held();

}  // namespace fm_host

#endif
