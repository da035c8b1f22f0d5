// File lists and spans.
#include "compare/file_list.h"

#include <algorithm>
#include <cstring>
#include <new>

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

std::string_view field_view(const char *field, size_t width) { return std::string_view(field, strnlen(field, width)); }

FileList::FileList() = default;
FileList::~FileList() = default;
FileList::FileList(FileList &&) noexcept = default;
FileList &FileList::operator=(FileList &&) noexcept = default;

uint32_t FileList::store_name(std::string_view name) {
    constexpr uint32_t kChunk = 1u << kNameChunkShift;
    if (kChunk - name_used_ < name.size()) {
        name_chunks_.emplace_back(new char[kChunk]);
        name_used_ = 0;
    }
    std::memcpy(name_chunks_.back().get() + name_used_, name.data(), name.size());
    const uint32_t start = static_cast<uint32_t>((name_chunks_.size() - 1) << kNameChunkShift) | name_used_;
    name_used_ += static_cast<uint32_t>(name.size());
    return start;
}

// A walk hands out a directory's files one after the other: the last
// directory is tried before the look-up.
uint32_t FileList::directory_index(std::string_view directory, uint32_t volume) {
    if (!directories_.empty()) {
        const Directory &last = directories_[last_directory_];
        if (last.volume == volume && last.text == directory) return last_directory_;
    }
    std::string key(directory);
    for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>(volume >> shift & 0xFF);
    auto found = directory_places_.find(key);
    if (found == directory_places_.end()) {
        directories_.push_back({std::string(directory), volume});
        found = directory_places_.emplace(std::move(key), static_cast<uint32_t>(directories_.size() - 1)).first;
    }
    last_directory_ = found->second;
    return last_directory_;
}

uint32_t FileList::volume_index(const FileRecord &record) {
    const std::string_view file_system = field_view(record.szFileType, sizeof record.szFileType);
    auto same = [&](const Volume &v) { return v.dev == record.st_dev && v.rdev == record.st_rdev && v.file_system == file_system; };
    if (!volumes_.empty() && same(volumes_[last_volume_])) return last_volume_;
    for (size_t i = 0; i < volumes_.size(); ++i)
        if (same(volumes_[i])) return last_volume_ = static_cast<uint32_t>(i);
    volumes_.push_back({std::string(file_system), record.st_dev, record.st_rdev});
    return last_volume_ = static_cast<uint32_t>(volumes_.size() - 1);
}

void FileList::add(const FileRecord &record) {
    if (count_ == UINT32_MAX) throw std::bad_alloc();
    if ((count_ & (kBlockEntries - 1)) == 0) blocks_.emplace_back(new Entry[kBlockEntries]);
    const std::string_view name = field_view(record.szFileName, sizeof record.szFileName);
    Entry e;
    std::memset(&e, 0, sizeof e);
    e.directory = directory_index(field_view(record.szPath, sizeof record.szPath), volume_index(record));
    e.name = store_name(name);
    e.name_length = static_cast<uint8_t>(name.size());
    const uint64_t size = compare::file_size(record);
    e.size_low = static_cast<uint32_t>(size);
    e.size_high = static_cast<uint32_t>(size >> 32);
    e.atime = record.atime;
    e.mtime = record.mtime;
    e.ctime = record.ctime;
    e.crc = record.crc;
    e.mode = record.st_mode;
    e.ino = record.st_ino;
    e.nlink = record.st_nlink;
    e.check = record.wCheck != 0 ? 1 : 0;
    entry_at(count_) = e;
    ++count_;
    if (!order_.empty()) std::vector<uint32_t>().swap(order_);
    sorted_ = false;
}

uint64_t FileList::file_size(uint32_t position) const {
    const Entry &e = entry(position);
    return static_cast<uint64_t>(e.size_high) << 32 | e.size_low;
}

FileRecord FileList::record_of(const Entry &e) const {
    FileRecord r;
    std::memset(&r, 0, sizeof r);
    const Directory &directory = directories_[e.directory];
    const Volume &volume = volumes_[directory.volume];
    const std::string_view name = name_of(e);
    std::memcpy(r.szFileName, name.data(), name.size());
    std::memcpy(r.szPath, directory.text.data(), directory.text.size());
    std::memcpy(r.szFileType, volume.file_system.data(), volume.file_system.size());
    r.wCheck = e.check;
    r.st_dev = volume.dev;
    r.st_ino = e.ino;
    r.st_mode = e.mode;
    r.st_nlink = e.nlink;
    r.st_rdev = volume.rdev;
    set_file_size(r, static_cast<uint64_t>(e.size_high) << 32 | e.size_low);
    r.atime = e.atime;
    r.mtime = e.mtime;
    r.ctime = e.ctime;
    r.crc = e.crc;
    return r;
}

FileRecord FileList::record(uint32_t position) const { return record_of(entry(position)); }

FileRecord FileList::added_record(uint32_t number) const { return record_of(entry_at(number - 1)); }

namespace {

// A file to sort, with the first 12 bytes of its name as two numbers that
// compare as the bytes compare (the bytes after the name's end count as 0),
// and the order it was added in.  Most comparisons are settled by the
// numbers, without reaching into the names, which lie anywhere in memory;
// equal names fall back to the whole key, then to the order.
struct SortItem {
    uint64_t head;
    uint32_t tail;
    uint32_t index;
};

uint64_t big_endian(const unsigned char *bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

void rank_directories(const FileList &a, const FileList &b, std::vector<uint32_t> &a_ranks,
                      std::vector<uint32_t> &b_ranks) {
    struct Place {
        std::string_view text;
        std::vector<uint32_t> *ranks;
        uint32_t place;
    };
    std::vector<Place> places;
    places.reserve(size_t{a.directory_count()} + b.directory_count());
    a_ranks.assign(a.directory_count(), 0);
    b_ranks.assign(b.directory_count(), 0);
    for (uint32_t d = 0; d < a.directory_count(); ++d) places.push_back({a.directory_text(d), &a_ranks, d});
    if (&a != &b)
        for (uint32_t d = 0; d < b.directory_count(); ++d) places.push_back({b.directory_text(d), &b_ranks, d});
    std::sort(places.begin(), places.end(), [](const Place &x, const Place &y) { return x.text < y.text; });
    uint32_t rank = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        if (i > 0 && places[i].text != places[i - 1].text) ++rank;
        (*places[i].ranks)[places[i].place] = rank;
    }
    if (&a == &b) b_ranks = a_ranks;
}

void FileList::sort() {
    std::vector<uint32_t> ranks, same;
    rank_directories(*this, *this, ranks, same);
    std::vector<SortItem> items;
    items.reserve(count_);
    for (uint32_t index = 0; index < count_; ++index) {
        const std::string_view name = name_of(entry_at(index));
        unsigned char prefix[16] = {};
        std::memcpy(prefix, name.data(), std::min<size_t>(name.size(), 12));
        items.push_back({big_endian(prefix), static_cast<uint32_t>(big_endian(prefix + 8) >> 32), index});
    }
    std::sort(items.begin(), items.end(), [this, &ranks](const SortItem &a, const SortItem &b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.tail != b.tail) return a.tail < b.tail;
        const Entry &x = entry_at(a.index), &y = entry_at(b.index);
        // Names of up to 12 bytes are whole in the numbers (no name holds a 0).
        if (x.name_length > 12)
            if (const int names = name_of(x).compare(name_of(y))) return names < 0;
        if (ranks[x.directory] != ranks[y.directory]) return ranks[x.directory] < ranks[y.directory];
        return a.index < b.index;
    });
    order_.resize(count_);
    for (uint32_t i = 0; i < count_; ++i) order_[i] = items[i].index;
    sorted_ = true;
}

void FileList::keep_added_order(bool sorted) {
    std::vector<uint32_t>().swap(order_);
    sorted_ = sorted;
}

uint32_t FileList::same_names() const {
    uint32_t same = 0;
    for (uint32_t n = 2; n <= count_; ++n) {
        const Entry &a = entry(n - 1), &b = entry(n);
        if (name_of(a) == name_of(b) &&
            (a.directory == b.directory || directories_[a.directory].text == directories_[b.directory].text))
            ++same;
    }
    return same;
}

}  // namespace compare
