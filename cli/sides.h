// The records a command works on, from what the command line names:
// directories are scanned as the dialogs scan them, a list file is loaded as
// the dialogs load it.  The commands take a scan or a loaded list into a
// compact file list, of any length (Into::Table fills the side's table,
// which holds at most 65,535 files).  The two sides of a compare are filled
// at the same time, so a side keeps what it has to say until told to say it.
#ifndef CLI_SIDES_H
#define CLI_SIDES_H

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "compare/file_list.h"
#include "compare/scan.h"

#include <string>
#include <vector>

namespace cli {

struct SideOutcome {
    bool usable = false;      // the side's records are there, maybe without some files
    bool complete = false;    // and nothing was left out
    bool table_full = false;  // files were left out because a table holds no more
    uint64_t not_read = 0;    // directories and files a scan could not read
};

enum class Into { List, Table };

class Side {
public:
    // `table`: the side's table ("MASTER" or "SLAVE"), for a loaded list and
    // for a scan into the table.  `filter_cursor`: the filter base a scan
    // applies (0: none); a loaded list is never filtered.
    explicit Side(const char *table, int32_t filter_cursor = 0) : table_(table), filter_cursor_(filter_cursor) {}

    // Scans the directories with the options' CRC, path form and depth, and
    // the filters; files left out are noted with their count.  A directory
    // that cannot be listed at all makes the side unusable.
    SideOutcome scan(const std::vector<std::string> &directories, Into into, const Options &options,
                     Progress &progress);
    // A directory is scanned; a file is loaded as a saved list (a table
    // file, or a list file of the comparer's own format, told apart by its
    // signature) into the list or the table, its names upper-cased as a
    // scan's unless the options keep case (list_case.h).  Anything else, and a file that is not a list, makes the side
    // unusable (noted).
    SideOutcome fill(const std::string &operand, Into into, const Options &options, Progress &progress);
    // Another side is filled at the same time: the two share the processors.
    void filled_beside_another() { scans_at_once_ = 2; }
    // Whether the operand can be filled from at all, found at once: a
    // directory that lists, or a file that opens for reading (whether it is
    // a list, its load tells); what is wrong is noted.
    bool usable_operand(const std::string &operand);

    // Keeps an error line to say later.
    void note(const std::string &subject, const std::string &cause);
    // Writes what the side noted to standard error, one line each.
    void say(const Console &console) const;
    // How many files the side holds, as it was filled `into`.
    uint32_t file_count(Into into) const;

    // The side's files (filled Into::List): sorted as a scan leaves them, or
    // in a loaded list's own order.
    compare::FileList &list() { return list_; }
    // What the side's scan could not read (empty for a loaded list).
    const compare::NotRead &not_read() const { return not_read_; }

private:
    bool listable(const std::string &directory);
    SideOutcome load(const std::string &path, Into into, bool keep_case);
    SideOutcome load_list_file(const std::string &path, Into into, bool keep_case);
    bool note_left_out(const std::string &subject, const compare::ScanResult &result, bool quiet);
    void name_left_out(const std::string &path, uint32_t walk::WalkCounts::*why, bool verbose);
    const char *table_;
    int32_t filter_cursor_;
    unsigned scans_at_once_ = 1;
    std::vector<std::string> notes_;
    compare::FileList list_;
    compare::NotRead not_read_;
};

// A file operand is a saved list to load; anything else is scanned.
bool is_list_operand(const std::string &operand);

// Fills both sides at the same time, the master on a thread of its own (on
// this one when no thread can be had).  Out of memory makes a side unusable
// rather than ending the program on another thread.  `fill_master` and
// `fill_slave` false: that side is left as it is.
void fill_pair(Side &master, const std::string &master_operand, SideOutcome *m, bool fill_master, Side &slave,
               const std::string &slave_operand, SideOutcome *s, bool fill_slave, const Options &options,
               Progress &progress);

}  // namespace cli

#endif
