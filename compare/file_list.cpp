// File lists and spans.
#include "compare/file_list.h"

#include <algorithm>
#include <cstring>

namespace compare {

std::vector<FileRecord *> table_records(TableInfo *table) {
    std::vector<FileRecord *> records;
    if (!table || table->recordSize != sizeof(FileRecord)) return records;
    const uint16_t count = TbGetNbRecs(table);
    records.reserve(count);
    for (uint32_t n = 1; n <= count; ++n)
        records.push_back(static_cast<FileRecord *>(TbGetRecordAddress(table, static_cast<uint16_t>(n))));
    return records;
}

FileSpan table_span(TableInfo *table, const std::vector<FileRecord *> &records) {
    FileSpan span;
    span.records = records.data();
    span.count = static_cast<uint32_t>(records.size());
    // Sorted on name and directory, as a scan leaves it: a table loaded from
    // a list sorted on the name alone has its directories in no order.
    span.sorted = table && table->sortOrder == TB_SORT_ASC && table->keyFieldCount >= 2;
    return span;
}

bool key_before(const FileRecord &a, const FileRecord &b) {
    const int name = std::strncmp(a.szFileName, b.szFileName, sizeof a.szFileName);
    if (name != 0) return name < 0;
    return std::strncmp(a.szPath, b.szPath, sizeof a.szPath) < 0;
}

void FileList::add(const FileRecord &record) {
    if (used_in_last_ == kBlockRecords) {
        blocks_.emplace_back(new FileRecord[kBlockRecords]);
        used_in_last_ = 0;
    }
    FileRecord *slot = &blocks_.back()[used_in_last_++];
    *slot = record;
    order_.push_back(slot);
    sorted_ = false;
}

namespace {

// A record to sort, with the first 16 bytes of its name as two numbers that
// compare as strncmp compares the bytes (the bytes after the name's end
// count as 0), and its place in the list.  Most comparisons are settled by
// the numbers, without reaching into the record, which lies anywhere in
// memory; equal names fall back to the whole key, then to the place.
struct SortItem {
    uint64_t head, tail;
    FileRecord *record;
    uint32_t place;
};

uint64_t big_endian(const unsigned char *bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
    return value;
}

SortItem sort_item(FileRecord *record, uint32_t place) {
    unsigned char prefix[16] = {};
    for (size_t i = 0; i < sizeof prefix && record->szFileName[i] != '\0'; ++i)
        prefix[i] = static_cast<unsigned char>(record->szFileName[i]);
    return {big_endian(prefix), big_endian(prefix + 8), record, place};
}

bool item_before(const SortItem &a, const SortItem &b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.tail != b.tail) return a.tail < b.tail;
    if (key_before(*a.record, *b.record)) return true;
    if (key_before(*b.record, *a.record)) return false;
    return a.place < b.place;
}

}  // namespace

void FileList::sort() {
    std::vector<SortItem> items;
    items.reserve(order_.size());
    for (uint32_t place = 0; place < order_.size(); ++place) items.push_back(sort_item(order_[place], place));
    std::sort(items.begin(), items.end(), item_before);
    for (uint32_t i = 0; i < items.size(); ++i) order_[i] = items[i].record;
    sorted_ = true;
}

FileSpan FileList::span() const {
    FileSpan span;
    span.records = order_.data();
    span.count = size();
    span.sorted = sorted_;
    return span;
}

}  // namespace compare
