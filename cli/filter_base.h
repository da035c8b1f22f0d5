// The filter base of --filters: a base file as the filter dialog saves it
// (FOLVANE.MBF), open while a command runs, so that every directory the
// command scans leaves out what its tables exclude.  Lists loaded from a
// file are taken as they were saved.
#ifndef CLI_FILTER_BASE_H
#define CLI_FILTER_BASE_H

#include "cli/cli.h"
#include "cli/options.h"

#include <cstdint>
#include <string>

namespace cli {

class FilterBase {
public:
    FilterBase() = default;
    ~FilterBase();
    FilterBase(const FilterBase &) = delete;
    FilterBase &operator=(const FilterBase &) = delete;

    // Opens the base file at path under a client of its own: "" when it is
    // open, else why the file is no filter base (and nothing is open).
    std::string open(const std::string &path);
    // The client a scan's base cursor takes; 0 (every file passes) when no
    // base is open.
    int32_t cursor() const { return cursor_; }

private:
    int32_t cursor_ = 0;
};

// Opens the --filters file of the options, when they name one; false after
// writing the error line.
bool open_filters(const Options &options, const Console &console, FilterBase &filters);

}  // namespace cli

#endif
