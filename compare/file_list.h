// File records in memory, any number of them, and sorted runs of file
// records (a file table's or a file list's) for the compare.  A table holds
// at most 65,535 records; the command line scans trees of millions of files
// into file lists and compares them with the same code as the dialogs.
#ifndef COMPARE_FILE_LIST_H
#define COMPARE_FILE_LIST_H

#include "compare/file_tables.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace compare {

// File records in an order: a table's record order, or a list's sorted
// order.  sorted: ascending on name then directory, as the scan sorts a
// table, so that a search may halve; otherwise a search goes from the first.
struct FileSpan {
    FileRecord *const *records = nullptr;
    uint32_t count = 0;
    bool sorted = true;
};

// The records of a file table in record order; empty for a table of another
// layout.  The pointers hold until the table grows, is reset or is closed.
std::vector<FileRecord *> table_records(TableInfo *table);
// A table's records as a span over those pointers.
FileSpan table_span(TableInfo *table, const std::vector<FileRecord *> &records);

// True when a's key (name, then directory) sorts before b's, as the engine
// orders CSTRING fields.
bool key_before(const FileRecord &a, const FileRecord &b);

// Records kept in blocks that never move, so that growing copies nothing and
// costs little more than the records themselves.  Out of memory throws
// std::bad_alloc.
class FileList {
public:
    void add(const FileRecord &record);
    uint32_t size() const { return static_cast<uint32_t>(order_.size()); }
    // Orders the records on name then directory; equal keys keep the order
    // they were added in.
    void sort();
    // The records in their order: as added, or sorted after sort().
    FileSpan span() const;

private:
    static constexpr uint32_t kBlockRecords = 4096;
    std::vector<std::unique_ptr<FileRecord[]>> blocks_;
    uint32_t used_in_last_ = kBlockRecords;
    std::vector<FileRecord *> order_;
    bool sorted_ = false;
};

}  // namespace compare

#endif
