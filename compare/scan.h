// Scanning directories into a file table: the walk over every listed
// directory, one record per regular file that passes the filters, the CRC on
// request, and the sort at the end.  No windows here: the scan worker of the
// main dialog runs this and shows what it reports.
#ifndef COMPARE_SCAN_H
#define COMPARE_SCAN_H

#include "compare/file_list.h"
#include "compare/file_tables.h"
#include "compare/filters.h"
#include "compare/list_path.h"
#include "compare/not_read.h"
#include "platform/platform.h"
#include "walk/top_directory.h"
#include "walk/walk.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace compare {

class WorkPool;

struct ScanSettings {
    int32_t cursor = kListCursor;
    std::string table;                      // "MASTER" or "SLAVE"
    bool subdirectories = true;             // depth 256, else 1
    bool crc_wanted = false;
    bool relative_paths = false;
    // Names and directories kept as found, in their own case, instead of in
    // upper case as the lists keep them (the filters see them in upper case
    // all the same).  The command line's compare pairs such records exactly,
    // as a case-sensitive file system names them; a list the dialogs are to
    // load must not be made so.
    bool keep_case = false;
    // Without keep_case, into a list: each file's name and directory as
    // found kept beside the upper-case record, for showing it (the command
    // line; the dialogs show the upper case their tables keep).
    bool keep_found_case = false;
    int32_t base_cursor = 0;                // where the filter tables live; 0: none
    // Excluded directories looked for in the part of a directory below the
    // scanned one (the command line), so that a tree inside a directory of
    // an excluded name keeps its files; else in the whole directory, as the
    // dialogs' filters have always been written for.
    bool directory_filters_below_top = false;
    // Names at the top of each scanned tree that are not the user's files
    // but a program's own (the copy's backup folder, lock and journal):
    // neither taken nor counted as left out.
    std::vector<std::string> own_names;
    TableSizes sizes;                       // for defining the table
    const std::atomic<bool> *abort = nullptr;
    std::function<void(uint32_t visit)> on_visit;  // after each file taken
    // After each batch of CRCs: the bytes read for them.
    std::function<void(uint64_t bytes)> on_crc_read;
    // Every link the walk does not follow: its path, and why (the walk's
    // WalkOptions::on_link).
    std::function<void(const std::string &path, walk::LinkKind kind)> on_link;
    // Every directory not read and every entry left out or not a regular
    // file (the walk's WalkOptions::on_left_out).
    std::function<void(const std::string &path, uint32_t walk::WalkCounts::*why)> on_left_out;
    // Every file taken whose CRC could not be read, on the scan's thread.
    std::function<void(const std::string &path)> on_crc_unread;
    // Scans this program runs at the same time (the command line's compare
    // scans both sides at once): they share the processors among their
    // listing and CRC threads.
    unsigned scans_at_once = 1;
    // When set, the records go into this list, any number of them, instead
    // of into the table (which holds at most 65,535); the table is left alone.
    FileList *list = nullptr;
};

// A listed directory the scan could not walk at all, and why.
struct TopNotScanned {
    std::string directory;  // the list line
    walk::TopProblem problem;
};

struct ScanResult {
    uint16_t records = 0;     // in the table after the scan
    uint32_t listed = 0;      // in the file list after the scan, when it went into one
    bool into_list = false;   // the scan went into a file list, not a table
    uint32_t visited = 0;     // regular files taken by the walk
    uint32_t too_long = 0;    // left out: name or directory does not fit its field
    uint32_t not_added = 0;   // left out: the table could not take them (full), or the list (no memory)
    walk::WalkCounts walk_counts;  // left out by the walk, and directories not read
    uint32_t crc_unread = 0;  // in the table, but their CRC could not be read (0)
    uint32_t same_names = 0;  // records whose name and directory another record has too
    // Files with a time stamp before 1970 or after 2106, which the record's
    // 32 bits cannot hold: kept as the nearest time they can.
    uint32_t times_out_of_range = 0;
    bool aborted = false;     // the walk was stopped; the table is not sorted
    uint32_t tops_not_scanned = 0;  // listed directories not walked at all (Scan names them)
    // Listed directories that an excluded directory contains, by the
    // dialogs' rule (the whole path): none of their files can be taken.
    uint32_t tops_filtered_out = 0;
    uint32_t left_out() const { return too_long + not_added + walk_counts.entries_left_out(); }
    // The files the scan kept, in its table or its list.
    uint32_t files() const { return into_list ? listed : records; }
};

// The warning the scan's counts box is followed by, one line per kind:
// listed directories not scanned (each named with its cause), files left
// out, directories not read, links not followed, CRCs not read, names that
// differ only in case, times out of range; each names only the reasons that
// occurred.  trouble: something the user asked for is missing (a directory,
// a file, a CRC); the others only say how the tree was taken.  `tops`: the
// listed directories that were not walked, as the scan names them.
struct LeftOutLine {
    std::string text;
    bool trouble;
};
std::vector<LeftOutLine> left_out_lines(const ScanResult &result, const std::vector<TopNotScanned> &tops = {});
// The same lines joined by CR LF; empty when there is none.
std::string left_out_report(const ScanResult &result, const std::vector<TopNotScanned> &tops = {});

// The scan state one run carries from file to file.
class Scan {
public:
    explicit Scan(ScanSettings &settings);
    ~Scan();
    // Drops the old table, walks every line, sorts unless aborted.
    ScanResult run(const std::vector<std::string> &lines);
    // The two halves of run: the walk (false when aborted) and the sort.
    bool walk(const std::vector<std::string> &lines);
    ScanResult sort();
    // The listed directories of the last walk that could not be walked at
    // all, in list order.
    const std::vector<TopNotScanned> &tops_not_scanned() const { return tops_; }
    // The directories of the last walk that could not be listed or entered
    // and the files it left out, in the form the records keep.
    const NotRead &not_read() const { return not_read_; }
    // Builds and adds one file's record: the engine's answer, or -1 when the
    // filters (or a field too small for the name) left it out.  With CRCs
    // wanted the record waits for its CRC, which is computed for a batch of
    // files at a time on several threads; the answer is then 0 and a failed
    // add is counted when the batch goes in (records keep the walk's order).
    int32_t AddFileRecord(const std::string &path, const platform::PathStatus &status);

private:
    // A file's name and directory as found, where the record holds them in
    // upper case and the list keeps them for showing (empty otherwise).
    struct Found {
        std::string_view name, directory;
    };
    struct Pending {
        FileRecord record;
        std::string path;  // the record holds the listed size: the CRC reads no further
        bool crc_read;
        std::string found_name, found_directory;
    };
    bool walk_line(const std::string &line);
    void note_left_out(const std::string &path, uint32_t walk::WalkCounts::*why);
    // The directory and name a record would keep for a path.
    std::pair<std::string, std::string> record_form(const std::string &path) const;
    // Whether an excluded directory contains the listed one itself (its
    // Windows form), which leaves out its whole tree.
    bool top_filtered_out(const std::string &line_form);
    int32_t add(const FileRecord &record, const Found *found = nullptr);
    bool keeps_found_case() const { return settings_.list && !settings_.keep_case && settings_.keep_found_case; }
    void flush_pending();
    void add_crc_batch();
    void finish_crcs();
    const std::string &file_system_name(const std::string &path, const platform::PathStatus &status);
    std::vector<Pending> pending_;  // gathered by the walk
    std::vector<Pending> in_crc_;   // with the CRC threads
    std::unique_ptr<WorkPool> crc_pool_;
    ScanSettings &settings_;
    // The filter tables as the walk found them when it started.
    FilterSet filters_;
    bool filters_read_ = false;
    bool table_ready_ = false;  // the walk's table is defined
    ScanResult result_;
    std::vector<TopNotScanned> tops_;
    NotRead not_read_;
    size_t root_cut_ = 0;     // characters cut from directories for relative paths
    uint32_t visit_ = 1;
    std::string list_form_;   // the file's path in list form, reused from file to file
    std::string case_form_;   // the same before upper-casing, with keep_case or a list
    // The volume of the last file and its file-system name.
    uint32_t file_system_dev_ = 0;
    bool file_system_known_ = false;
    std::string file_system_;
};

// The line a file list shows for a record: directory, then name.
std::string list_line(const FileRecord &record);

}  // namespace compare

#endif
