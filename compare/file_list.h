// File records in memory, any number of them, and sorted runs of file
// records (a file table's) for the compare.  A table holds at most 65,535
// records of 458 bytes; the command line scans trees of millions of files
// into compact file lists and compares them with the same code as the
// dialogs compare tables.
#ifndef COMPARE_FILE_LIST_H
#define COMPARE_FILE_LIST_H

#include "compare/file_tables.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace compare {

// File records in an order: a table's record order.  sorted: ascending on
// name then directory, as the scan sorts a table, so that a search may
// halve; otherwise a search goes from the first.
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

// The text of a fixed field up to its NUL (the whole field when it has none).
std::string_view field_view(const char *field, size_t width);

class FileList;
// The directories of two lists ranked together by their text: per place
// of each list, a number that orders as the texts do, equal for equal texts.
void rank_directories(const FileList &a, const FileList &b, std::vector<uint32_t> &a_ranks,
                      std::vector<uint32_t> &b_ranks);

// Files kept compactly: each directory once, each name once, and per file
// its size, the three times, the status fields, the CRC and the compare
// mark; the volume's fields (its file-system name, device) once per volume.
// About 55 bytes a file in place of a table record's 458.  Records go in
// as file records and come out as file records; a position is 1-based, in
// the list's order (as added, or sorted after sort()).  Out of memory
// throws std::bad_alloc.
class FileList {
public:
    FileList();
    ~FileList();
    FileList(FileList &&) noexcept;
    FileList &operator=(FileList &&) noexcept;

    // Adds a file at the end of the list's order; the list is then unsorted.
    void add(const FileRecord &record);
    // The same for a file whose record holds its name and directory in
    // upper case (names compared without case), with both as found: shown
    // wherever the file is named, and the first thing a pairing looks at
    // (a found name of another length than the record's is not taken).
    void add(const FileRecord &record, std::string_view found_name, std::string_view found_directory);
    uint32_t size() const { return count_; }
    // Orders the files on name then directory; equal keys keep the order
    // they were added in.
    void sort();
    // Keeps the list's order (for a list never sorted, the order the files
    // were added in) and says whether it is sorted on name then directory:
    // a list loaded from a file keeps the file's order.
    void keep_added_order(bool sorted);
    bool sorted() const { return sorted_; }

    std::string_view name(uint32_t position) const { return name_of(entry(position)); }
    std::string_view directory(uint32_t position) const { return directories_[entry(position).directory].text; }
    // The name and directory as found on disk (as given to add(); the
    // record's own where none was given).
    std::string_view found_name(uint32_t position) const;
    std::string_view found_directory(uint32_t position) const;
    bool keeps_found_case() const { return !found_.empty(); }
    // Drops the forms as found: the list then shows its records' forms (the
    // dialogs show names in upper case, as their tables keep them).
    void forget_found_case();
    int32_t atime(uint32_t position) const { return entry(position).atime; }
    int32_t mtime(uint32_t position) const { return entry(position).mtime; }
    int32_t ctime(uint32_t position) const { return entry(position).ctime; }
    int32_t crc(uint32_t position) const { return entry(position).crc; }
    uint16_t st_mode(uint32_t position) const { return entry(position).mode; }
    uint16_t st_ino(uint32_t position) const { return entry(position).ino; }
    uint16_t st_nlink(uint32_t position) const { return entry(position).nlink; }
    uint64_t file_size(uint32_t position) const;
    bool checked(uint32_t position) const { return entry(position).check != 0; }
    void set_checked(uint32_t position, bool checked) { entry(position).check = checked ? 1 : 0; }
    // The file as a table record (the difference fields empty).
    FileRecord record(uint32_t position) const;
    // The file as a record, by the order it was added in (1-based); after a
    // sort of more than 65,535 files, by the list's order.
    FileRecord added_record(uint32_t number) const;
    // Records whose key (name and directory) the record before them has
    // too, in the list's order.
    uint32_t same_names() const;

    // The directories, each once (with its volume: the same text may stand
    // for two volumes), by place.
    uint32_t directory_count() const { return static_cast<uint32_t>(directories_.size()); }
    std::string_view directory_text(uint32_t place) const { return directories_[place].text; }
    uint32_t directory_place(uint32_t position) const { return entry(position).directory; }
    uint32_t directory_volume(uint32_t place) const { return directories_[place].volume; }
    // The volumes, each once, by place.
    struct Volume {
        std::string file_system;
        uint16_t dev, rdev;
    };
    uint32_t volume_count() const { return static_cast<uint32_t>(volumes_.size()); }
    const Volume &volume(uint32_t place) const { return volumes_[place]; }

private:
    struct Entry {  // 40 bytes
        uint32_t name;       // where the name starts among the names
        uint32_t directory;  // its place among the directories
        uint32_t size_low, size_high;
        int32_t atime, mtime, ctime, crc;
        uint16_t mode, ino, nlink;
        uint8_t check;
        uint8_t name_length;
    };
    static_assert(sizeof(Entry) == 40, "a file list entry");
    // A directory on a volume (a tree listed with relative paths gives "\"
    // for each listed directory, whatever its volume).
    struct Directory {
        std::string text;
        uint32_t volume;
    };
    static constexpr uint32_t kBlockShift = 12;  // 4,096 entries a block
    static constexpr uint32_t kBlockEntries = 1u << kBlockShift;
    static constexpr uint32_t kNameChunkShift = 20;  // a megabyte of names a chunk

    Entry &entry_at(uint32_t index) { return blocks_[index >> kBlockShift][index & (kBlockEntries - 1)]; }
    const Entry &entry_at(uint32_t index) const { return blocks_[index >> kBlockShift][index & (kBlockEntries - 1)]; }
    Entry &entry(uint32_t position) { return entry_at(position - 1); }
    const Entry &entry(uint32_t position) const { return entry_at(position - 1); }
    std::string_view name_of(const Entry &e) const { return names_.view(e.name, e.name_length); }
    void lay_out_names();
    uint32_t directory_index(std::string_view directory, uint32_t volume);
    uint32_t volume_index(const FileRecord &record);
    FileRecord record_of(const Entry &e) const;
    static uint64_t size_of(const Entry &e);

    std::vector<std::unique_ptr<Entry[]>> blocks_;
    uint32_t count_ = 0;
    // The names one after the other, in chunks that never move.
    class Names {
    public:
        uint32_t store(std::string_view name);
        std::string_view view(uint32_t start, uint32_t length) const {
            return std::string_view(chunks_[start >> kNameChunkShift].get() + (start & ((1u << kNameChunkShift) - 1)),
                                    length);
        }

    private:
        std::vector<std::unique_ptr<char[]>> chunks_;
        uint32_t used_ = 1u << kNameChunkShift;  // in the last chunk
    };
    Names names_;
    std::deque<Directory> directories_;
    // A directory (its text, kept by directories_, which never moves an
    // element, and its volume) to its place.
    struct DirectoryKey {
        std::string_view text;
        uint32_t volume;
        bool operator==(const DirectoryKey &other) const { return volume == other.volume && text == other.text; }
    };
    struct DirectoryHash {
        size_t operator()(const DirectoryKey &key) const {
            return std::hash<std::string_view>()(key.text) ^ (size_t{key.volume} * 0x9E3779B1u);
        }
    };
    std::unordered_map<DirectoryKey, uint32_t, DirectoryHash> directory_places_;
    uint32_t last_directory_ = 0;
    std::vector<Volume> volumes_;
    // Per entry (in the entries' order), where its name as found starts
    // among found_names_ and its directory as found; empty while every file
    // was added as its record is.
    struct Found {
        uint32_t name, directory;
    };
    std::vector<Found> found_;
    Names found_names_;
    std::deque<std::string> found_directories_;
    std::unordered_map<std::string_view, uint32_t> found_directory_places_;
    uint32_t last_found_directory_ = 0;  // a walk adds a directory's files one after another
    uint32_t found_directory_index(std::string_view directory);
    void add_found(std::string_view name, std::string_view directory);
    void add_entry(const FileRecord &record);
    // A volume (device, rdev and file-system name as one text) to its place:
    // a list may lie on tens of thousands of them.
    std::unordered_map<std::string, uint32_t> volume_places_;
    uint32_t last_volume_ = 0;
    // Entries lie in the list's order.  After a sort of a list a table can
    // hold, the place each file had been added at (empty: as added).
    std::vector<uint32_t> added_;
    bool sorted_ = false;
};

}  // namespace compare

#endif
