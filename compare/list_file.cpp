// Writing and reading the list file.
#include "compare/list_file.h"

#include "compare/byte_encoder.h"
#include "compare/list_check.h"
#include "compare/report.h"
#include "platform/platform.h"
#include "qrt32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace compare {

namespace {

// The fields after the signature take 2 + 2 + 4 + 4 + 8 = 20 bytes, which leaves 8 for the
// signature itself.
constexpr size_t kHeaderSize = 28;
// The bytes an entry takes with an empty text, its length field included: a volume 2 + 2 + 1, a
// directory 4 + 2, a file 4 + 8 + 4 * 4 + 3 * 2 + 1 + 1 = 36. implausible() divides by these, so a
// new field must be counted here as well.
constexpr size_t kVolumeFixed = 5, kDirectoryFixed = 6, kFileFixed = 36, kTrailerSize = 4;
constexpr uint16_t kSortedFlag = 1;
constexpr size_t kBlock = 64 * 1024;
// The checksum pass's one buffer: large reads, a bounded footprint.
constexpr size_t kChecksumBlock = 1024 * 1024;
// More volumes than any machine mounts: a count above it is damage.
constexpr uint32_t kMostVolumes = 65536;

// ---- Writing -----------------------------------------------------------------------

void write_header(Encoder &out, const FileList &list) {
    // The order of these fields is the format: read_open_file, read_volumes and read_directories
    // take them back in the same order and widths.
    out.bytes(kListSignature, sizeof kListSignature);
    out.u16(kListVersion);
    out.u16(list.sorted() ? kSortedFlag : 0);
    out.u32(list.volume_count());
    out.u32(list.directory_count());
    out.u64(list.size());
    for (uint32_t v = 0; v < list.volume_count(); ++v) {
        const FileList::Volume &volume = list.volume(v);
        out.u16(volume.dev);
        out.u16(volume.rdev);
        out.text8(volume.file_system);
    }
    for (uint32_t d = 0; d < list.directory_count(); ++d) {
        // A directory names its volume by 0-based place, so the volumes must be written before the
        // directories and the directories before the files.
        out.u32(list.directory_volume(d));
        out.text16(list.directory_text(d));
        out.flush_if_full();
    }
}

// Field by field from the list: building each file's whole record (a few
// hundred bytes, mostly the empty ends of its name fields) cost more than
// writing it.
void write_file(Encoder &out, const FileList &list, uint32_t position) {
    out.u32(list.directory_place(position));
    out.u64(list.file_size(position));
    // Times and the crc are signed in a record; their 32 bits are written as they are, and
    // read_file casts them back, so negative values survive.
    out.u32(static_cast<uint32_t>(list.atime(position)));
    out.u32(static_cast<uint32_t>(list.mtime(position)));
    out.u32(static_cast<uint32_t>(list.ctime(position)));
    out.u32(static_cast<uint32_t>(list.crc(position)));
    out.u16(list.st_mode(position));
    out.u16(list.st_ino(position));
    out.u16(list.st_nlink(position));
    out.u8(list.checked(position) ? 1 : 0);
    out.text8(list.name(position));
    out.flush_if_full();
}

// ---- Reading -----------------------------------------------------------------------

// Reads the file in blocks (its checksum is proved before, by sound_checksum).
class Decoder {
public:
    explicit Decoder(int32_t file) : file_(file) {}
    bool bytes(void *out, size_t n) {
        char *to = static_cast<char *>(out);
        // A value may straddle two blocks: with 2 bytes left in the buffer, a 4-byte number takes
        // those, refills, and takes 2 more.
        while (n > 0) {
            // False means that the file ended or a read failed; read_failed() tells which. Part of
            // the output may be filled by then.
            if (at_ == have_ && !refill()) return false;
            const size_t piece = std::min(n, have_ - at_);
            std::memcpy(to, buffer_ + at_, piece);
            at_ += piece;
            to += piece;
            n -= piece;
        }
        return true;
    }
    bool u8(uint32_t &v) { return number(v, 1); }
    bool u16(uint32_t &v) { return number(v, 2); }
    bool u32(uint32_t &v) { return number(v, 4); }
    // The low half comes first in the file, as the low byte does within each half.
    bool u64(uint64_t &v) {
        uint32_t low = 0, high = 0;
        if (!u32(low) || !u32(high)) return false;
        v = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // True when nothing follows.
    bool at_end() { return at_ == have_ && !refill(); }
    bool read_failed() const { return failed_; }

private:
    bool number(uint32_t &v, int width) {
        unsigned char b[4] = {};
        if (!bytes(b, static_cast<size_t>(width))) return false;
        v = 0;
        // Numbers are stored low byte first, so the loop starts at the last byte: 34 12 gives
        // 0x12, then 0x1234. Working on bytes keeps the result free of the machine's own byte
        // order.
        for (int i = width - 1; i >= 0; --i) v = v << 8 | b[i];
        return true;
    }
    // Called only when the buffer is used up, as it overwrites what is there. At the end or on a
    // failure at_ and have_ stay equal, so no old bytes are handed out again.
    bool refill() {
        const int32_t got = platform::file_read(file_, buffer_, sizeof buffer_);
        if (got < 0) failed_ = true;
        if (got <= 0) return false;
        have_ = static_cast<size_t>(got);
        at_ = 0;
        return true;
    }
    int32_t file_;
    char buffer_[kBlock];
    size_t at_ = 0, have_ = 0;
    bool failed_ = false;
};

// The files count is 64 bits wide in the file; implausible() holds it below UINT32_MAX before
// anything is read by it.
struct Header {
    uint32_t flags = 0, volumes = 0, directories = 0;
    uint64_t files = 0;
};

// The counts against the file's length: no count may promise more than the
// file can hold, so a damaged count never makes the reader allocate for it.
const char *implausible(const Header &h, uint64_t length) {
    const uint64_t minimum = kHeaderSize + kTrailerSize;
    // Must stand before the subtraction below, which would wrap around for a shorter file.
    if (length < minimum) return "it is too short";
    const uint64_t room = length - minimum;
    // Dividing the room, rather than multiplying the count, keeps a huge count from overflowing,
    // and makes the product below fit. UINT32_MAX itself is refused because positions are 32-bit
    // and start at 1: a loop up to that size would never end.
    if (h.files > room / kFileFixed || h.files >= UINT32_MAX) return "its file count does not fit its length";
    const uint64_t left = room - h.files * kFileFixed;
    if (h.volumes > left / kVolumeFixed) return "its volume count does not fit its length";
    if (h.directories > (left - h.volumes * kVolumeFixed) / kDirectoryFixed)
        return "its directory count does not fit its length";
    if (h.files > 0 && (h.directories == 0 || h.volumes == 0)) return "its files have no directory";
    if (h.directories > 0 && h.volumes == 0) return "its directories have no volume";
    if (h.volumes > kMostVolumes) return "it names more volumes than a list can have";
    return nullptr;
}

// Reads the body in file order: volumes, directories, then files, each step relying on the tables
// filled by the one before. It works on the caller's decoder and list by reference, and its
// methods return false with the reason in fault.
struct Reader {
    Decoder &in;
    FileList &list;
    Header header;
    std::vector<FileList::Volume> volumes;
    std::vector<std::string> directories;
    std::vector<uint32_t> directory_volumes;
    std::string fault;

    // Keeps the first reason and returns false, so that a caller can leave with "return
    // fail(...)".
    bool fail(const std::string &why) {
        if (fault.empty()) fault = why;
        return false;
    }
    // A record no scan writes, named by its kind and place (1-based).
    bool implausible(const char *kind, uint64_t place, const char *what) {
        return fail(std::string(kind) + " " + std::to_string(place) + ": " + what);
    }
    bool text(uint32_t length, size_t width, std::string &out) {
        // The length comes from the file, so it is held against the field's width before the
        // string is sized by it.
        if (length > width) return fail("a name is longer than its field");
        out.resize(length);
        // Empty text needs no read. When the read falls short, fail() notes the reason and gives
        // the false that is returned.
        return length == 0 || in.bytes(&out[0], length) || fail("it ends early");
    }

    bool read_volumes() {
        for (uint32_t v = 0; v < header.volumes; ++v) {
            uint32_t dev = 0, rdev = 0, length = 0;
            FileList::Volume volume;
            if (!in.u16(dev) || !in.u16(rdev) || !in.u8(length)) return fail("it ends early");
            if (!text(length, sizeof(FileRecord::szFileType), volume.file_system)) return false;
            volume.dev = static_cast<uint16_t>(dev);
            volume.rdev = static_cast<uint16_t>(rdev);
            volumes.push_back(volume);
        }
        return true;
    }

    bool read_directories() {
        for (uint32_t d = 0; d < header.directories; ++d) {
            uint32_t volume = 0, length = 0;
            std::string directory;
            if (!in.u32(volume) || !in.u16(length)) return fail("it ends early");
            // Checked here once, so that read_file can use directory_volumes to index volumes
            // without a test of its own.
            if (volume >= header.volumes) return fail("a directory names no volume of the list");
            if (!text(length, sizeof(FileRecord::szPath), directory)) return false;
            if (const char *what = directory_fault(directory); *what) return implausible("directory", d + 1, what);
            directories.push_back(std::move(directory));
            directory_volumes.push_back(volume);
        }
        return true;
    }

    // number is the file's 1-based place and serves only the fault's text. The record is filled
    // only after all checks have passed.
    bool read_file(uint64_t number, FileRecord &r, std::string &name) {
        uint32_t directory = 0, atime = 0, mtime = 0, ctime = 0, crc = 0, mode = 0, ino = 0, nlink = 0, mark = 0,
                 length = 0;
        uint64_t size = 0;
        if (!in.u32(directory) || !in.u64(size) || !in.u32(atime) || !in.u32(mtime) || !in.u32(ctime) ||
            !in.u32(crc) || !in.u16(mode) || !in.u16(ino) || !in.u16(nlink) || !in.u8(mark) || !in.u8(length))
            return fail("it ends early");
        // Guards the lookup in directories and directory_volumes below; places are 0-based, so the
        // count itself is already out of range.
        if (directory >= header.directories) return fail("a file names no directory of the list");
        if (mark > 1) return fail("a file's compare mark is neither 0 nor 1");
        if (!text(length, sizeof r.szFileName, name)) return false;
        if (const char *what = name_fault(name, backslash_is_a_byte_here()); *what) return implausible("file", number, what);
        if (const char *what = size_fault(size); *what) return implausible("file", number, what);
        // read_files uses one record for all files, so without this a long name would leave its
        // tail behind a shorter one that follows.
        std::memset(&r, 0, sizeof r);
        std::memcpy(r.szFileName, name.data(), name.size());
        const std::string &text = directories[directory];
        std::memcpy(r.szPath, text.data(), text.size());
        const FileList::Volume &volume = volumes[directory_volumes[directory]];
        std::memcpy(r.szFileType, volume.file_system.data(), volume.file_system.size());
        r.st_dev = volume.dev;
        r.st_rdev = volume.rdev;
        r.wCheck = static_cast<uint16_t>(mark);
        r.st_mode = static_cast<uint16_t>(mode);
        r.st_ino = static_cast<uint16_t>(ino);
        r.st_nlink = static_cast<uint16_t>(nlink);
        set_file_size(r, size);
        r.atime = static_cast<int32_t>(atime);
        r.mtime = static_cast<int32_t>(mtime);
        r.ctime = static_cast<int32_t>(ctime);
        r.crc = static_cast<int32_t>(crc);
        return true;
    }

    // Files in the order they are stored; one that sorts before the file
    // before it makes the list unsorted, whatever its flag says.
    bool read_files(bool &in_order) {
        FileRecord r, previous;
        std::string name;
        in_order = true;
        for (uint64_t n = 0; n < header.files; ++n) {
            if (!read_file(n + 1, r, name)) return false;
            // previous is set at the end of the first pass, hence n > 0. Once a file is out of
            // order the answer stays false and no more keys are compared.
            if (n > 0 && in_order && key_before(r, previous)) in_order = false;
            list.add(r);
            previous = r;
        }
        return true;
    }

    bool no_file_twice(bool in_order) {
        // Takes the order found while reading, not the header's flag: the short check for sorted
        // lists would miss repeats if a flag claimed an order the files do not have.
        const Twice twice = first_file_entered_twice(list, in_order);
        return twice.again == 0 || implausible("file", twice.again, twice_text("file", twice.first).c_str());
    }
};

ListReadResult damaged(const std::string &why) {
    ListReadResult result;
    result.status = ListRead::Damaged;
    result.reason = why;
    return result;
}

// Wrong makes the list damaged, while Unreadable says nothing about its contents, only that a read
// or seek failed.
enum class Checksum { Sound, Wrong, Unreadable };

// The first pass: the checksum of every byte before the last four against
// those four, holding nothing but one read buffer, so that a damaged file of
// any length costs one read and no memory for what it claims to hold.
Checksum sound_checksum(int32_t file, uint64_t length) {
    // Back to the very start, since the signature, already read by the caller, is part of what the
    // checksum covers.
    if (platform::file_seek(file, 0, platform::Seek::Begin) != 0) return Checksum::Unreadable;
    std::unique_ptr<char[]> buffer(new char[kChecksumBlock]);
    uint64_t left = length - kTrailerSize;
    uint32_t crc = 0;
    while (left > 0) {
        // Stops short of the trailer, so the stored checksum is not taken into its own sum. A read
        // may give less than asked; the loop goes by what it got.
        const int32_t want = static_cast<int32_t>(std::min<uint64_t>(left, kChecksumBlock));
        const int32_t got = platform::file_read(file, buffer.get(), want);
        if (got < 0) return Checksum::Unreadable;
        if (got == 0) return Checksum::Wrong;  // shorter than it was a moment ago
        crc = crc32_update(crc, buffer.get(), static_cast<size_t>(got));
        left -= static_cast<uint64_t>(got);
    }
    unsigned char stored[kTrailerSize] = {};
    if (platform::file_read(file, stored, kTrailerSize) != static_cast<int32_t>(kTrailerSize)) return Checksum::Wrong;
    // The trailer is stored low byte first, like the other numbers of the file.
    const uint32_t value = static_cast<uint32_t>(stored[0]) | static_cast<uint32_t>(stored[1]) << 8 |
                           static_cast<uint32_t>(stored[2]) << 16 | static_cast<uint32_t>(stored[3]) << 24;
    return value == crc ? Checksum::Sound : Checksum::Wrong;
}

// Tests from cheap to costly: signature, length, checksum, version and flags, counts, then the
// contents. The list may be partly filled when this fails; read_list_file empties it. The file
// stays open for the caller to close.
ListReadResult read_open_file(int32_t file, FileList &list) {
    const int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    if (length < 0 || platform::file_seek(file, 0, platform::Seek::Begin) != 0) return ListReadResult();
    char signature[sizeof kListSignature];
    const int32_t got = platform::file_read(file, signature, sizeof signature);
    // A file shorter than the signature is no list rather than a damaged one; only a failed read
    // counts as unreadable.
    if (got != static_cast<int32_t>(sizeof signature) || std::memcmp(signature, kListSignature, sizeof signature) != 0) {
        ListReadResult result;
        result.status = got < 0 ? ListRead::Unreadable : ListRead::NotAList;
        return result;
    }
    if (static_cast<uint64_t>(length) < kHeaderSize + kTrailerSize) return damaged("it is too short");
    switch (sound_checksum(file, static_cast<uint64_t>(length))) {
    case Checksum::Sound: break;
    case Checksum::Wrong: return damaged("its checksum does not match its contents");
    case Checksum::Unreadable: return ListReadResult();
    }
    // The decoder reads from wherever the file stands, so the file is put just behind the
    // signature before its first read.
    if (platform::file_seek(file, static_cast<int64_t>(sizeof kListSignature), platform::Seek::Begin) !=
        static_cast<int64_t>(sizeof kListSignature))
        return ListReadResult();
    Decoder in(file);
    Reader reader{in, list, {}, {}, {}, {}, {}};
    Header &h = reader.header;
    uint32_t version = 0, files_low = 0, files_high = 0;
    if (!in.u16(version) || !in.u16(h.flags) || !in.u32(h.volumes) || !in.u32(h.directories) ||
        !in.u32(files_low) || !in.u32(files_high))
        return damaged("it is too short");
    // Tested only after the checksum, so a version number spoiled by damage is reported as damage
    // and not as another version.
    if (version < kListFirstVersion || version > kListVersion) return damaged("it is of another version (" + std::to_string(version) + ")");
    // An unknown flag may change what the rest means, so the list is refused rather than read
    // without it.
    if ((h.flags & ~uint32_t{kSortedFlag}) != 0) return damaged("it has flags this version does not know");
    h.files = static_cast<uint64_t>(files_high) << 32 | files_low;
    // Must come before the tables are read, as their loops run to these counts.
    if (const char *why = implausible(h, static_cast<uint64_t>(length))) return damaged(why);
    bool in_order = true;
    if (!reader.read_volumes() || !reader.read_directories() || !reader.read_files(in_order)) {
        // A failed read shows up in the reader as "it ends early", so the decoder is asked first;
        // otherwise a disk error would be reported as a damaged list.
        if (in.read_failed()) return ListReadResult();
        return damaged(reader.fault);
    }
    uint32_t trailer = 0;
    // Its value was compared in the first pass; here it is only stepped over, to see whether the
    // entries end exactly where the trailer begins.
    if (!in.u32(trailer)) return damaged("it ends early");
    if (!in.at_end()) return damaged("bytes follow its end");
    if (!reader.no_file_twice(in_order)) return damaged(reader.fault);
    // Sorted needs both the flag and the order found: files that happen to be in order without the
    // flag stay an unsorted list.
    list.keep_added_order((h.flags & kSortedFlag) != 0 && in_order);
    ListReadResult result;
    result.status = ListRead::Loaded;
    return result;
}

}  // namespace

// Eight bytes a step (the tables of "slicing by 8"): every list is read
// through here once before it is parsed, at memory speed rather than at a
// byte a step.
uint32_t crc32_update(uint32_t crc, const void *data, size_t n) {
    // Built once, at the first call, and only read after that.
    static const struct Tables {
        uint32_t entries[8][256];
        Tables() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                // Entry i is the effect of one byte: 128 is shifted down to 1 in seven steps and
                // becomes 0xEDB88320 in the eighth.
                entries[0][i] = c;
            }
            for (uint32_t i = 0; i < 256; ++i)
                for (int t = 1; t < 8; ++t) entries[t][i] = (entries[t - 1][i] >> 8) ^ entries[0][entries[t - 1][i] & 0xFF];
        }
    } tables;
    const auto &e = tables.entries;
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    crc = ~crc;
    for (; n >= 8; n -= 8, bytes += 8) {
        // The running crc goes into the first four bytes only. They are put together by hand, so
        // neither the machine's byte order nor the data's alignment matters.
        const uint32_t low = crc ^ (static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                    static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        // Table t holds a byte's effect after t more bytes have passed: the first of the eight has
        // seven behind it and uses e[7], the last uses e[0].
        crc = e[7][low & 0xFF] ^ e[6][(low >> 8) & 0xFF] ^ e[5][(low >> 16) & 0xFF] ^ e[4][low >> 24] ^
              e[3][bytes[4]] ^ e[2][bytes[5]] ^ e[1][bytes[6]] ^ e[0][bytes[7]];
    }
    // The up to seven bytes left over go one at a time; 9 bytes make one step of eight and one of
    // these.
    for (; n > 0; --n, ++bytes) crc = e[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Looks at the first bytes only: true does not mean that the list will load. A file that cannot be
// opened, or is shorter than the signature, gives false.
bool has_list_signature(const std::string &path) {
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return false;
    char signature[sizeof kListSignature] = {};
    const int32_t got = platform::file_read(file, signature, sizeof signature);
    platform::file_close(file);
    return got == static_cast<int32_t>(sizeof signature) && std::memcmp(signature, kListSignature, sizeof signature) == 0;
}

namespace {

// The list with each file's name and directory as found, in the same order
// (sorted only if its own texts are in order): what the file keeps.
FileList as_found(const FileList &list) {
    FileList shown;
    bool in_order = true;
    FileRecord r, previous;
    for (uint32_t p = 1; p <= list.size(); ++p) {
        r = list.record(p);
        const std::string_view name = list.found_name(p), directory = list.found_directory(p);
        // Both fields are cleared before the copy, so nothing of the folded text stays behind a
        // shorter one, and the copies stop one byte short of the width to keep a NUL at the end.
        std::memset(r.szFileName, 0, sizeof r.szFileName);
        std::memset(r.szPath, 0, sizeof r.szPath);
        std::memcpy(r.szFileName, name.data(), std::min(name.size(), sizeof r.szFileName - 1));
        std::memcpy(r.szPath, directory.data(), std::min(directory.size(), sizeof r.szPath - 1));
        if (p > 1 && key_before(r, previous)) in_order = false;
        shown.add(r);
        previous = r;
    }
    // Order by the folded texts need not be order by the found ones, so the list's own sorted
    // state is not enough.
    shown.keep_added_order(list.sorted() && in_order);
    return shown;
}

// Returns 0 on success. fault may be null and is set only with kListNotLoadable; the other codes
// come without a text.
int32_t write_found_list(const FileList &list, const std::string &path, std::string *fault) {
    // The same limit the reader holds, so that no list is written which implausible() would refuse
    // for its volumes.
    if (list.volume_count() > kMostVolumes) return kListTooManyVolumes;
    // Both checks run before the writer is made, so a refused list leaves whatever is at the path
    // untouched.
    const ListFileFault implausible = first_implausible_file(list);
    if (implausible.place != 0) {
        if (fault) *fault = fault_text(implausible);
        return kListNotLoadable;
    }
    ReportWriter writer(path.c_str());
    // A writer may fail without a cause; the disk-full code stands in then, because returning a
    // cause of 0 would read as success.
    if (!writer.is_open()) return writer.cause() != 0 ? writer.cause() : TB_ERR_DISK_FULL;
    Encoder out(writer);
    write_header(out, list);
    for (uint32_t p = 1; p <= list.size(); ++p) write_file(out, list, p);
    // The encoder writes through the writer, so it has to finish first; the writer's own finish
    // then tells whether everything arrived.
    out.finish();
    if (writer.finish()) return 0;
    return writer.cause() != 0 ? writer.cause() : TB_ERR_DISK_FULL;
}

}  // namespace

int32_t write_list_file(const FileList &list, const std::string &path, std::string *fault) {
    // Only a list that keeps found texts pays for a second copy in memory; the others are written
    // directly.
    if (!list.keeps_found_case()) return write_found_list(list, path, fault);
    return write_found_list(as_found(list), path, fault);
}

ListReadResult read_list_file(const std::string &path, FileList &list) {
    // Emptied before the file is opened, so that what the list held before is gone even when the
    // open fails.
    list = FileList();
    const int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return ListReadResult();
    ListReadResult result;
    try {
        // Memory can run out while the tables or the list grow. Catching it here lets the file be
        // closed on this path too and turns it into a status of its own.
        result = read_open_file(file, list);
    } catch (const std::bad_alloc &) {
        result = ListReadResult();
        result.status = ListRead::NoMemory;
    }
    platform::file_close(file);
    // A failure halfway leaves files already added; the caller gets either the whole list or an
    // empty one.
    if (result.status != ListRead::Loaded) list = FileList();
    return result;
}

}  // namespace compare
