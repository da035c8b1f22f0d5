// The text report of the displayed results: a header with the number of
// results and the date, then one line per result with the master and slave
// file it concerns.  Single-byte text, CR LF line ends.
#ifndef COMPARE_REPORT_H
#define COMPARE_REPORT_H

#include "compare/displayed_results.h"
#include "compare/file_tables.h"
#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace compare {

// The header, with `date` the date in the 24-character form.
std::string report_header(uint32_t count, const std::string &date);

// The report's line for one result, CR LF included.  master and slave may be
// null (no such record).
std::string report_line(const ResultRecord &result, const FileRecord *master, const FileRecord *slave);

// A report file written piece by piece (the header, then a line per
// result), in large blocks.  The text goes into a temporary file beside the
// target, which replaces the target only when every byte was written: a
// report that fails, or is never finished, leaves an older file as it was.
class ReportWriter {
public:
    explicit ReportWriter(const char *path);
    bool is_open() const { return out_.is_open(); }
    void add(const std::string &text);
    // Writes what is left and puts the report in place of the target; true
    // when every byte added has been written and the target replaced.
    bool finish();
    // Why the report could not be opened or finished: the negated system
    // error code (platform.h), 0 when nothing failed.
    int32_t cause() const { return cause_; }

private:
    void flush();
    platform::ReplacingFile out_;  // not finished: discarded, the target as it was
    int32_t cause_ = 0;
    std::string pending_;
};

// Writes the report of the displayed table to path (replacing an existing
// file); `date` goes into the header.  Results name their files by their
// positions in the master and slave sides.  0 when written;
// 1 when there is no displayed table; the negated system error code when the
// file cannot be created or a write failed (an existing file is then left as
// it was).  The files a result concerns are read from the sides as they are
// now (DisplayedResults names them).
int32_t write_report(const char *path, const DisplayedResults &tables, const std::string &date);

// The displayed table of results; null when there is none of that layout.
TableInfo *displayed_table(const DisplayedResults &tables);

// Hands each displayed result, in list order, to `each` with the files it
// concerns as the sides hold them now (null for none); false when there is
// no displayed table.
using DisplayedResultVisitor =
    std::function<void(const ResultRecord &result, const FileRecord *master, const FileRecord *slave)>;
bool each_displayed_result(const DisplayedResults &tables, const DisplayedResultVisitor &each);

}  // namespace compare

#endif
