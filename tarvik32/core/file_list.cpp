// File lists and spans.
#include "core/file_list.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

std::vector<FileRecord *> table_records(TableInfo *table) {
    std::vector<FileRecord *> records;
    if (!table || table->recordSize != sizeof(FileRecord)) return records;
    const uint16_t count = TbGetNbRecs(table);
    records.reserve(count);
    // The counter is wider than count: at 65,535 records a 16-bit n would wrap to 0 and the loop
    // would not end.
    for (uint32_t n = 1; n <= count; ++n)
        records.push_back(static_cast<FileRecord *>(TbGetRecordAddress(table, static_cast<uint16_t>(n))));
    return records;
}

// The span borrows the vector's storage, so records must outlive it.
FileSpan table_span(TableInfo *table, const std::vector<FileRecord *> &records) {
    FileSpan span;
    span.records = records.data();
    span.count = static_cast<uint32_t>(records.size());
    span.sorted = table && table->sortOrder == TB_SORT_ASC;
    return span;
}

// The path decides only between equal names.
bool key_before(const FileRecord &a, const FileRecord &b) {
    const int name = std::strncmp(a.szFileName, b.szFileName, sizeof a.szFileName);
    if (name != 0) return name < 0;
    return std::strncmp(a.szPath, b.szPath, sizeof a.szPath) < 0;
}

void FileList::add(const FileRecord &record) {
    // A full block is followed by a new one instead of being enlarged, so the pointers in order_
    // stay valid.
    if (used_in_last_ == kBlockRecords) {
        blocks_.emplace_back(new FileRecord[kBlockRecords]);
        used_in_last_ = 0;
    }
    FileRecord *slot = &blocks_.back()[used_in_last_++];
    *slot = record;
    order_.push_back(slot);
    sorted_ = false;
}

void FileList::sort() {
    // Only the pointers move; records equal in name and path keep the order they were added in.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const FileRecord *a, const FileRecord *b) { return key_before(*a, *b); });
    sorted_ = true;
}

// A span holds only until the next add, which may move order_'s storage.
FileSpan FileList::span() const {
    FileSpan span;
    span.records = order_.data();
    span.count = size();
    span.sorted = sorted_;
    return span;
}

}  // namespace tarvik
