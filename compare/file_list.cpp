// File lists and spans.
#include "compare/file_list.h"

#include "compare/parallel_sort.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace compare {

// The pointers lead into the table's own records, not to copies, so they serve only while those
// records stay where they are. A null table, or one whose records have another size than
// FileRecord, gives an empty vector.
std::vector<FileRecord *> table_records(TableInfo *table) {
    std::vector<FileRecord *> records;
    if (!table || table->recordSize != sizeof(FileRecord)) return records;
    const uint16_t count = TbGetNbRecs(table);
    records.reserve(count);
    // The counter is wider than the count: a 16-bit one would wrap from 65,535 to 0 on a full
    // table and the loop would not end.
    for (uint32_t n = 1; n <= count; ++n)
        records.push_back(static_cast<FileRecord *>(TbGetRecordAddress(table, static_cast<uint16_t>(n))));
    return records;
}

// The span borrows the array of `records` and owns nothing, so the vector must outlive it and must
// not grow meanwhile.
FileSpan table_span(TableInfo *table, const std::vector<FileRecord *> &records) {
    FileSpan span;
    span.records = records.data();
    span.count = static_cast<uint32_t>(records.size());
    // Sorted on name and directory, as a scan leaves it: a table loaded from
    // a list sorted on the name alone has its directories in no order.
    span.sorted = table && table->sortOrder == TB_SORT_ASC && table->keyFieldCount >= 2;
    return span;
}

// Name first, directory only between equal names. The comparisons are bounded by the field widths
// because a field filled to its end has no terminating zero.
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

// Copies the name's bytes, without a terminator, and answers where they start: the chunk's number
// above kNameChunkShift, the offset within the chunk below it. The first name of the second chunk
// thus starts at 1 << kNameChunkShift. The caller has to keep the length.
uint32_t FileList::Names::store(std::string_view name) {
    constexpr uint32_t kChunk = 1u << kNameChunkShift;
    // A name is not split over two chunks, so one pointer and a length can view it; the rest of
    // the old chunk stays unused. Bytes already stored do not move when a chunk is added.
    if (chunks_.empty() || kChunk - used_ < name.size()) {
        chunks_.emplace_back(new char[kChunk]);
        used_ = 0;
    }
    std::memcpy(chunks_.back().get() + used_, name.data(), name.size());
    const uint32_t start = static_cast<uint32_t>((chunks_.size() - 1) << kNameChunkShift) | used_;
    used_ += static_cast<uint32_t>(name.size());
    return start;
}

// A walk hands out a directory's files one after the other: the last
// directory is tried before the look-up.
uint32_t FileList::directory_index(std::string_view directory, uint32_t volume) {
    if (!directories_.empty()) {
        const Directory &last = directories_[last_directory_];
        if (last.volume == volume && last.text == directory) return last_directory_;
    }
    // The volume is part of the key: the same directory text on two volumes makes two entries,
    // since a file reaches its volume through its directory.
    auto found = directory_places_.find(DirectoryKey{directory, volume});
    if (found == directory_places_.end()) {
        directories_.push_back({std::string(directory), volume});
        const Directory &added = directories_.back();
        // The key views the text just stored in directories_, not the caller's, which may be a
        // field of a passing record.
        found = directory_places_.emplace(DirectoryKey{added.text, volume}, static_cast<uint32_t>(directories_.size() - 1)).first;
    }
    last_directory_ = found->second;
    return last_directory_;
}

// Files of one volume share a single entry for device numbers and file system name. The last one
// used is tried first, as with directories.
uint32_t FileList::volume_index(const FileRecord &record) {
    const std::string_view file_system = field_view(record.szFileType, sizeof record.szFileType);
    auto same = [&](const Volume &v) { return v.dev == record.st_dev && v.rdev == record.st_rdev && v.file_system == file_system; };
    if (!volumes_.empty() && same(volumes_[last_volume_])) return last_volume_;
    const char numbers[4] = {static_cast<char>(record.st_dev), static_cast<char>(record.st_dev >> 8),
                             static_cast<char>(record.st_rdev), static_cast<char>(record.st_rdev >> 8)};
    // The numbers fill the first four bytes and the file system name follows, so the parts cannot
    // run into each other. The string is built with an explicit length because number bytes may be
    // zero.
    std::string key(numbers, sizeof numbers);
    key += file_system;
    // The next free index is offered; when the key is already known, emplace inserts nothing and
    // hands back the index given earlier.
    const auto placed = volume_places_.emplace(std::move(key), static_cast<uint32_t>(volumes_.size()));
    if (placed.second) volumes_.push_back({std::string(file_system), record.st_dev, record.st_rdev});
    return last_volume_ = placed.first->second;
}

void FileList::add(const FileRecord &record) {
    add_entry(record);
    // found_ is either empty (every file is shown in its record's forms) or has one element per
    // entry, in the same order. Once it is in use, a plain add must extend it too.
    if (!found_.empty())
        add_found(field_view(record.szFileName, sizeof record.szFileName), field_view(record.szPath, sizeof record.szPath));
}

void FileList::add_entry(const FileRecord &record) {
    // Checked before anything is changed, so that a full list stays as it was; count_ and the
    // 1-based positions are 32-bit numbers.
    if (count_ == UINT32_MAX) throw std::bad_alloc();
    // A new block is due whenever the count is a multiple of kBlockEntries, the first file
    // included; the mask works as a remainder only for a power of two.
    if ((count_ & (kBlockEntries - 1)) == 0) blocks_.emplace_back(new Entry[kBlockEntries]);
    const std::string_view name = field_view(record.szFileName, sizeof record.szFileName);
    Entry e;
    std::memset(&e, 0, sizeof e);
    e.directory = directory_index(field_view(record.szPath, sizeof record.szPath), volume_index(record));
    e.name = names_.store(name);
    e.name_length = static_cast<uint8_t>(name.size());
    const uint64_t size = compare::file_size(record);
    // A size of 4,294,967,301 bytes is kept as high 1 and low 5; size_of joins them again.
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
    // The map from added order to sorted position no longer covers the list, and the new entry
    // stands at the end, wherever it would sort.
    if (!added_.empty()) std::vector<uint32_t>().swap(added_);
    sorted_ = false;
}

void FileList::add(const FileRecord &record, std::string_view found_name, std::string_view found_directory) {
    // Files added so far without found forms get their record's forms now, before add_entry raises
    // the count. If the fourth file is the first to bring its own, three elements are filled in
    // here and its own becomes the fourth.
    if (found_.empty() && count_ > 0) {
        // The files before kept their record's forms.
        found_.reserve(count_);
        for (uint32_t index = 0; index < count_; ++index) {
            const Entry &e = entry_at(index);
            found_.push_back({found_names_.store(name_of(e)), found_directory_index(directories_[e.directory].text)});
        }
    }
    add_entry(record);
    // Case is all a found form may change: the name keeps its record's length.
    const std::string_view name = field_view(record.szFileName, sizeof record.szFileName);
    add_found(found_name.size() == name.size() ? found_name : name, found_directory);
}

void FileList::add_found(std::string_view name, std::string_view directory) {
    const uint32_t place = found_directory_index(directory);
    found_.push_back({found_names_.store(name), place});
}

uint32_t FileList::found_directory_index(std::string_view directory) {
    // The bound is needed because forget_found_case empties the directories but leaves the last
    // index as it was.
    if (last_found_directory_ < found_directories_.size() && found_directories_[last_found_directory_] == directory)
        return last_found_directory_;
    auto found = found_directory_places_.find(directory);
    if (found != found_directory_places_.end()) return last_found_directory_ = found->second;
    found_directories_.emplace_back(directory);
    const uint32_t place = static_cast<uint32_t>(found_directories_.size() - 1);
    found_directory_places_.emplace(found_directories_.back(), place);
    return last_found_directory_ = place;
}

void FileList::forget_found_case() {
    std::vector<Found>().swap(found_);
    found_names_ = Names();
    found_directories_.clear();
    found_directory_places_.clear();
}

std::string_view FileList::found_name(uint32_t position) const {
    if (found_.empty()) return name(position);
    // Found names have no length of their own: the entry's is used, which is why add accepts only
    // a found name of equal length.
    return found_names_.view(found_[position - 1].name, entry(position).name_length);
}

std::string_view FileList::found_directory(uint32_t position) const {
    if (found_.empty()) return directory(position);
    return found_directories_[found_[position - 1].directory];
}

uint64_t FileList::file_size(uint32_t position) const { return size_of(entry(position)); }

uint64_t FileList::size_of(const Entry &e) { return static_cast<uint64_t>(e.size_high) << 32 | e.size_low; }

// Rebuilds a full record from the entry, its directory and that directory's volume. A wCheck that
// was any nonzero value comes back as 1.
FileRecord FileList::record_of(const Entry &e) const {
    FileRecord r;
    // The zeros also end the text fields, as the copies below bring no terminator.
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
    set_file_size(r, size_of(e));
    r.atime = e.atime;
    r.mtime = e.mtime;
    r.ctime = e.ctime;
    r.crc = e.crc;
    return r;
}

FileRecord FileList::record(uint32_t position) const { return record_of(entry(position)); }

// Numbers count from 1 in the order of adding. Without a map the number is taken as the position
// in the list.
FileRecord FileList::added_record(uint32_t number) const {
    return record_of(entry_at(added_.empty() ? number - 1 : added_[number - 1]));
}

namespace {

// A file to sort, with the first 12 bytes of its name as three numbers that
// compare as the bytes compare (the bytes after the name's end count as 0),
// its directory's rank, and the order it was added in.  Most comparisons
// are settled by the numbers, without reaching into the entries and names,
// which lie anywhere in memory: only names alike in their first 12 bytes
// and longer than that are compared in full.
struct SortItem {
    uint32_t head[3];
    uint32_t rank;  // with kLongName
    uint32_t index;
};
// The top bit of the rank, which leaves 31 bits for the directory's rank itself; it must be masked
// off before ranks are compared.
constexpr uint32_t kLongName = 0x80000000u;

// The first byte weighs most: "abcd" gives 0x61626364, which is below "abce" as a number just as
// it is as text. Unsigned bytes put those from 0x80 up after ASCII, as string_view's comparison
// does.
uint32_t big_endian(const unsigned char *bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

// Ranks both lists' directories in one numbering, so that a rank of one can be compared with a
// rank of the other. With A and C in `a`, and B and C in `b`, the ranks are 0 and 2, and 1 and 2:
// equal texts share a rank, whichever list or volume they come from.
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

// Sorts small items instead of the entries, then moves the entries, and with them the found forms,
// into place, and last rewrites the names in the new order.
void FileList::sort() {
    std::vector<uint32_t> ranks, same;
    rank_directories(*this, *this, ranks, same);
    std::vector<SortItem> items;
    items.reserve(count_);
    for (uint32_t index = 0; index < count_; ++index) {
        const Entry &e = entry_at(index);
        const std::string_view name = name_of(e);
        unsigned char prefix[12] = {};
        std::memcpy(prefix, name.data(), std::min(name.size(), sizeof prefix));
        items.push_back({{big_endian(prefix), big_endian(prefix + 4), big_endian(prefix + 8)},
                         ranks[e.directory] | (name.size() > sizeof prefix ? kLongName : 0), index});
    }
    std::vector<uint32_t>().swap(ranks);
    parallel_sort(items, [this](const SortItem &a, const SortItem &b) {
        for (int i = 0; i < 3; ++i)
            if (a.head[i] != b.head[i]) return a.head[i] < b.head[i];
        // One long name is enough to need the full comparison: a 12-byte name and a longer one
        // starting with it have the same head. Two short names with equal heads are equal.
        if ((a.rank | b.rank) & kLongName)
            if (const int names = name_of(entry_at(a.index)).compare(name_of(entry_at(b.index)))) return names < 0;
        const uint32_t ra = a.rank & ~kLongName, rb = b.rank & ~kLongName;
        if (ra != rb) return ra < rb;
        // The order of adding settles full ties, so no two items compare equal and the result does
        // not depend on how the sorting is divided up.
        return a.index < b.index;
    });
    std::vector<uint32_t>().swap(added_);
    if (count_ <= 0xFFFF) {
        // The inverse of the sorted order: if the places take entries 2, 0, 1, then added_ becomes
        // 1, 2, 0. A longer list keeps no such map.
        added_.resize(count_);
        for (uint32_t p = 0; p < count_; ++p) added_[items[p].index] = p;
    }
    // Each entry into its sorted place (place p takes the entry at
    // items[p].index), one cycle of the permutation at a time.
    for (uint32_t start = 0; start < count_; ++start) {
        if (items[start].index == start) continue;  // in place, or moved already
        // The first entry of a cycle is set aside, as its place is overwritten first. With indexes
        // 2, 0, 1, place 0 takes entry 2, place 2 takes entry 1, and place 1 closes the cycle with
        // the held entry.
        const Entry held = entry_at(start);
        const Found held_found = found_.empty() ? Found{0, 0} : found_[start];
        uint32_t place = start;
        for (;;) {
            const uint32_t from = items[place].index;
            // Marks the place as done, so that the outer loop passes over it later.
            items[place].index = place;
            if (from == start) {
                entry_at(place) = held;
                if (!found_.empty()) found_[place] = held_found;
                break;
            }
            entry_at(place) = entry_at(from);
            if (!found_.empty()) found_[place] = found_[from];
            place = from;
        }
    }
    // Given back before the names are laid out, when the old and the new names are in memory
    // together.
    std::vector<SortItem>().swap(items);
    lay_out_names();
    sorted_ = true;
}

// The names again, in the list's order: the compare then reads entries and
// names front to back.
void FileList::lay_out_names() {
    Names laid_out;
    for (uint32_t index = 0; index < count_; ++index) {
        Entry &e = entry_at(index);
        // The name is read through the old names_ while its copy goes to the new one, so names_
        // may be replaced only after the last entry.
        e.name = laid_out.store(name_of(e));
    }
    names_ = std::move(laid_out);
}

// Takes the caller's word for whether the order of adding is a sorted one; nothing is compared
// here.
void FileList::keep_added_order(bool sorted) {
    std::vector<uint32_t>().swap(added_);
    sorted_ = sorted;
}

// Counts files that repeat the name and directory of the one before, so three alike count as 2.
// Only neighbours are compared: equal files standing apart are not counted. Directory texts are
// compared when the indexes differ, as one text may have an entry per volume.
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
