// Table files: one table per file, a fixed 151-byte header, the field name
// and type slots, then the records.  All numbers are 16-bit little-endian.
//
// A table file is outside input: every reader checks that the header is whole
// and that its counts agree with each other and with the file before it
// allocates or defines anything.  A save writes a temporary file beside the
// target and puts it in place only when every byte was written, so a failed
// save leaves the previous file as it was.
#include "src/tables/compare.h"
#include "src/engine/engine.h"
#include "src/tables/types.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kFixedSize = 151;
constexpr uint32_t kSlotsPerField = 2 * TB_NAME_SLOT;
constexpr uint32_t kOneCall = 32767;     // transfers below this take one call
constexpr uint32_t kReadPiece = 32000;
constexpr uint16_t kMaxFields = 2500;

// Offsets inside the fixed part.
enum : uint32_t {
    kVersion = 0, kSortOrder = 2, kGrowth = 4, kHeaderFlag = 6, kTableName = 8, kFileName = 29,
    kFlags = 110, kFieldCount = 112, kRecordSize = 114, kCapacity = 116, kRecordCount = 118,
    kKeyCount = 120, kXrefRecord = 122, kReserved = 124, kTableType = 126, kAppName = 128,
    kXrefCounter = 149,
};

void put16(uint8_t *at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t get16(const uint8_t *at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

void put_text(uint8_t *at, size_t width, const char *text) {
    std::memset(at, 0, width);
    if (text) std::memcpy(at, text, strnlen(text, width - 1));
}

// Name and extension of a path, without its directory.
const char *file_part(const char *path) {
    const char *base = path;
    for (const char *c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') base = c + 1;
    return base;
}

bool read_exactly(int32_t file, void *buffer, uint32_t count) {
    return platform::file_read(file, buffer, count) == static_cast<int32_t>(count);
}

bool write_exactly(int32_t file, const void *buffer, uint32_t count) {
    return platform::file_write(file, buffer, count) == static_cast<int32_t>(count);
}

// ---- The header as stored -----------------------------------------------------

struct StoredHeader {
    uint8_t fixed[kFixedSize];
    uint16_t fieldCount = 0;
    TbName *names = nullptr;  // fieldCount + 1 slots each, engine blocks
    TbName *types = nullptr;

    StoredHeader() { std::memset(fixed, 0, sizeof fixed); }
    ~StoredHeader() {
        qrt::release(names);
        qrt::release(types);
    }
    StoredHeader(const StoredHeader &) = delete;
    StoredHeader &operator=(const StoredHeader &) = delete;

    uint16_t word(uint32_t offset) const { return get16(fixed + offset); }
    uint16_t recordSize() const { return word(kRecordSize); }
    uint16_t recordCount() const { return word(kRecordCount); }
    uint64_t dataBytes() const { return static_cast<uint64_t>(recordSize()) * recordCount(); }
    uint64_t totalBytes() const {
        return kFixedSize + static_cast<uint64_t>(kSlotsPerField) * fieldCount + dataBytes();
    }
};

// A slot as this engine writes it: a length of at most 19 and a NUL after the
// characters it counts.
bool slot_is_sound(const TbName slot) {
    unsigned length = static_cast<unsigned char>(slot[0]);
    return length <= TB_NAME_SLOT - 2 && slot[1 + length] == '\0';
}

// Reads and checks the fixed part and the slots.  Answers TB_OK or 6; on 6
// nothing is kept.
int32_t read_stored_header(int32_t file, StoredHeader &h) {
    if (!read_exactly(file, h.fixed, kFixedSize)) return TB_ERR_BAD_FILE;
    uint16_t version = h.word(kVersion);
    if (version != 105 && version != TB_VERSION) return TB_ERR_BAD_FILE;
    h.fieldCount = h.word(kFieldCount);
    if (h.fieldCount > kMaxFields) return TB_ERR_BAD_FILE;
    size_t slots = h.fieldCount + 1u;
    h.names = static_cast<TbName *>(qrt::alloc_zeroed(slots * sizeof(TbName)));
    h.types = static_cast<TbName *>(qrt::alloc_zeroed(slots * sizeof(TbName)));
    if (!h.names || !h.types) return TB_ERR_NO_MEMORY;
    uint32_t slot_bytes = static_cast<uint32_t>(h.fieldCount) * TB_NAME_SLOT;
    if (slot_bytes && (!read_exactly(file, h.names, slot_bytes) || !read_exactly(file, h.types, slot_bytes)))
        return TB_ERR_BAD_FILE;
    uint32_t total = 0;
    for (uint16_t i = 0; i < h.fieldCount; ++i) {
        if (!slot_is_sound(h.names[i]) || !slot_is_sound(h.types[i])) return TB_ERR_BAD_FILE;
        int32_t size = qrt::type_size(h.types[i]);
        if (size < 0) return TB_ERR_BAD_FILE;
        total += static_cast<uint32_t>(size);
    }
    if (total != h.recordSize()) return TB_ERR_BAD_FILE;
    if (h.recordSize() == 0 && h.recordCount() != 0) return TB_ERR_BAD_FILE;
    return TB_OK;
}

// The file's length, leaving it positioned at its start.
int64_t file_length(int32_t file) {
    int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    platform::file_seek(file, 0, platform::Seek::Begin);
    return length;
}

// Opens a table file and reads its checked header; the file must be exactly
// as long as the header says.  Answers the open file or a negated error / 5 / 6.
int32_t open_table_file(const char *path, StoredHeader &h, int32_t *result) {
    if (!path || !platform::file_exists(path)) {
        *result = TB_ERR_NO_FILE;
        return -1;
    }
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) {
        *result = file;
        return -1;
    }
    int64_t length = file_length(file);
    *result = read_stored_header(file, h);
    if (*result == TB_OK && (length < 0 || static_cast<uint64_t>(length) != h.totalBytes()))
        *result = TB_ERR_BAD_FILE;
    if (*result != TB_OK) {
        platform::file_close(file);
        return -1;
    }
    return file;
}

// Puts the stored header's values into a descriptor whose arrays already
// hold room for the stored fields.
void apply_header(TableInfo *t, const StoredHeader &h) {
    uint16_t order = h.word(kSortOrder), growth = h.word(kGrowth);
    t->version = h.word(kVersion);
    t->sortOrder = order > 2 ? TB_SORT_NONE : order;
    t->growth = growth == 0 ? 25 : growth;
    t->headerFlag = h.word(kHeaderFlag);
    char name[TB_NAME_SLOT + 1];
    std::memcpy(name, h.fixed + kTableName, TB_NAME_SLOT);
    name[TB_NAME_SLOT] = '\0';
    if (char *copy = qrt::copy_string(name)) {
        qrt::release(t->name);
        t->name = copy;
    }
    t->flags = TB_STATIC_MEM;
    t->fieldCount = h.fieldCount;
    t->recordSize = h.recordSize();
    t->capacity = h.word(kCapacity);
    t->recordCount = h.recordCount();
    t->keyFieldCount = h.word(kKeyCount);
    t->xrefRecord = h.word(kXrefRecord);
    t->reserved = h.word(kReserved);
    t->tableType = h.word(kTableType);
    t->xrefCounter = h.word(kXrefCounter);
    size_t slot_bytes = static_cast<size_t>(h.fieldCount) * TB_NAME_SLOT;
    std::memcpy(t->fieldNames, h.names, slot_bytes);
    std::memcpy(t->fieldTypes, h.types, slot_bytes);
}

// True when the stored layout is the descriptor's own: the same field
// count, record size and field types.
bool layout_matches(const TableInfo *t, const StoredHeader &h) {
    if (t->fieldCount != h.fieldCount || t->recordSize != h.recordSize()) return false;
    for (uint16_t i = 0; i < h.fieldCount; ++i) {
        if (qrt::type_kind(t->fieldTypes[i]) != qrt::type_kind(h.types[i])) return false;
        if (qrt::type_size(t->fieldTypes[i]) != qrt::type_size(h.types[i])) return false;
    }
    return true;
}

// Reads `count` bytes of records into the data block, in pieces.
bool read_records(TableInfo *t, int32_t file, uint32_t count) {
    if (count > static_cast<uint64_t>(t->reservedRecords) * t->recordSize) return false;
    if (count < kOneCall) return count == 0 || read_exactly(file, t->data, count);
    for (uint32_t done = 0; done < count;) {
        uint32_t piece = count - done < kReadPiece ? count - done : kReadPiece;
        if (!read_exactly(file, t->data + done, piece)) return false;
        done += piece;
    }
    return true;
}

// ---- Writing ------------------------------------------------------------------

void fill_fixed(const TableInfo *t, uint8_t *fixed) {
    std::memset(fixed, 0, kFixedSize);
    put16(fixed + kVersion, TB_VERSION);
    put16(fixed + kSortOrder, t->sortOrder);
    put16(fixed + kGrowth, t->growth);
    put16(fixed + kHeaderFlag, t->headerFlag ? 1 : 0);
    put_text(fixed + kTableName, TB_NAME_SLOT, t->name);
    put_text(fixed + kFileName, 81, t->fileName ? file_part(t->fileName) : nullptr);
    put16(fixed + kFlags, t->flags);
    put16(fixed + kFieldCount, t->fieldCount);
    put16(fixed + kRecordSize, t->recordSize);
    put16(fixed + kCapacity, t->capacity);
    put16(fixed + kRecordCount, t->recordCount);
    put16(fixed + kKeyCount, t->keyFieldCount);
    put16(fixed + kXrefRecord, t->xrefRecord);
    put16(fixed + kReserved, t->reserved);
    put16(fixed + kTableType, t->tableType);
    put_text(fixed + kAppName, TB_NAME_SLOT, t->applicationName);
    put16(fixed + kXrefCounter, t->xrefCounter);
}

bool write_header(int32_t file, TableInfo *t) {
    t->version = TB_VERSION;
    uint8_t fixed[kFixedSize];
    fill_fixed(t, fixed);
    uint32_t slot_bytes = static_cast<uint32_t>(t->fieldCount) * TB_NAME_SLOT;
    bool ok = write_exactly(file, fixed, kFixedSize);
    if (slot_bytes) {
        ok = ok && write_exactly(file, t->fieldNames, slot_bytes);
        ok = ok && write_exactly(file, t->fieldTypes, slot_bytes);
    }
    t->modified = 0;
    return ok;
}

// Small tables go in one call; larger ones record by record, gathered into
// calls that never exceed 32,767 bytes (a record larger than that goes in
// pieces of 32,767).  Both give the same bytes.
bool write_large_records(TableInfo *t, int32_t file) {
    uint32_t size = t->recordSize;
    for (uint32_t i = 1; i <= t->recordCount; ++i) {
        if (TbGetRecord(t, static_cast<int32_t>(i), t->recordBuffer, size) != TB_OK) return false;
        for (uint32_t done = 0; done < size;) {
            uint32_t piece = size - done < kOneCall ? size - done : kOneCall;
            if (!write_exactly(file, t->recordBuffer + done, piece)) return false;
            done += piece;
        }
    }
    return true;
}

bool write_records(TableInfo *t, int32_t file, uint32_t count) {
    if (count == 0) return true;
    if (!t->data) return false;
    if (count < kOneCall) return write_exactly(file, t->data, count);
    uint32_t size = t->recordSize;
    if (size >= kOneCall) return write_large_records(t, file);
    qrt::Scratch<uint8_t> chunk(kOneCall);
    if (!chunk) return false;
    uint32_t used = 0;
    for (uint32_t i = 1; i <= t->recordCount; ++i) {
        if (used + size > kOneCall) {
            if (!write_exactly(file, chunk.get(), used)) return false;
            used = 0;
        }
        if (TbGetRecord(t, static_cast<int32_t>(i), chunk.get() + used, size) != TB_OK) return false;
        used += size;
    }
    return used == 0 || write_exactly(file, chunk.get(), used);
}

// The directory part of a path (with its drive), for the free-space query.
void directory_of(const char *path, char *out, size_t out_size) {
    size_t length = static_cast<size_t>(file_part(path) - path);
    if (length >= out_size) length = out_size - 1;
    std::memcpy(out, path, length);
    out[length] = '\0';
}

}  // namespace

extern "C" {

uint32_t TbfHeaderSize(const TableInfo *t) {
    return t ? kFixedSize + kSlotsPerField * t->fieldCount : 0;
}

int32_t WriteTableHeader(int32_t file, TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    return write_header(file, t) ? TB_OK : TB_ERR_DISK_FULL;
}

int32_t WriteTableData(TableInfo *t, int32_t file, uint32_t count) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint64_t stored = static_cast<uint64_t>(t->recordSize) * t->recordCount;
    if (count > stored) count = static_cast<uint32_t>(stored);
    return write_records(t, file, count) ? TB_OK : TB_ERR_DISK_FULL;
}

int32_t ReadTableHeader(int32_t file, TableInfo *t, int32_t allocate) {
    if (!t) return TB_ERR_NOT_FOUND;
    StoredHeader h;
    int32_t result = read_stored_header(file, h);
    if (result != TB_OK) return result == TB_ERR_NO_MEMORY ? result : TB_ERR_BAD_FILE;
    if (allocate) {
        size_t slots = h.fieldCount + 1u;
        TbName *names = static_cast<TbName *>(qrt::alloc_zeroed(slots * sizeof(TbName)));
        TbName *types = static_cast<TbName *>(qrt::alloc_zeroed(slots * sizeof(TbName)));
        int32_t *offsets = static_cast<int32_t *>(qrt::alloc_zeroed(slots * sizeof(int32_t)));
        int32_t *sizes = static_cast<int32_t *>(qrt::alloc_zeroed(slots * sizeof(int32_t)));
        // The records that follow are read into the storage under the
        // stored layout: it must have room for them before the header says so.
        if (!names || !types || !offsets || !sizes ||
            !qrt::fit_storage(t, h.recordSize(), h.recordCount())) {
            qrt::release(names);
            qrt::release(types);
            qrt::release(offsets);
            qrt::release(sizes);
            return TB_ERR_NO_MEMORY;
        }
        qrt::release(t->fieldNames);
        qrt::release(t->fieldTypes);
        qrt::release(t->fieldOffsets);
        qrt::release(t->fieldSizes);
        t->fieldNames = names;
        t->fieldTypes = types;
        t->fieldOffsets = offsets;
        t->fieldSizes = sizes;
        apply_header(t, h);
        CalculateSize(t->fieldTypes, t->fieldOffsets, t->fieldSizes, t->fieldCount);
        return TB_OK;
    }
    // The existing arrays are used: they must hold the stored layout.
    if (!layout_matches(t, h)) return TB_ERR_BAD_FILE;
    if (!qrt::fit_storage(t, h.recordSize(), h.recordCount())) return TB_ERR_NO_MEMORY;
    apply_header(t, h);
    return TB_OK;
}

int32_t ReadTableData(TableInfo *t, int32_t file, uint32_t count) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (!read_records(t, file, count)) return TB_ERR_BAD_FILE;
    t->capacity = t->recordCount;
    return TB_OK;
}

int32_t ReadCompiledFileStaticMem(TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    StoredHeader h;
    int32_t result = TB_OK;
    int32_t file = open_table_file(t->fileName, h, &result);
    if (file < 0) return result;
    if (!layout_matches(t, h)) {
        platform::file_close(file);
        return TB_ERR_BAD_FILE;
    }
    if (!qrt::replace_block(t, h.recordCount())) {
        platform::file_close(file);
        return TB_ERR_NO_MEMORY;
    }
    bool read = read_records(t, file, static_cast<uint32_t>(h.dataBytes()));
    platform::file_close(file);
    if (!read) return TB_ERR_BAD_FILE;
    apply_header(t, h);
    t->capacity = t->recordCount;
    return TB_OK;
}

int32_t WriteCompiledFileStaticMem(TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (!t->fileName) return -2;  // no file to create: the system's "file not found"
    platform::ReplacingFile out;
    int32_t opened = out.open(t->fileName);
    if (opened != 0) return qrt::save_answer(opened);
    bool written = write_header(out.file(), t);
    written = written && write_records(t, out.file(), static_cast<uint32_t>(t->recordSize) * t->recordCount);
    return qrt::finish_save(out, written ? TB_OK : TB_ERR_DISK_FULL);
}

int32_t SaveTableDisk(TableInfo *) { return TB_ERR_UNSUPPORTED; }

int32_t TbSaveTable(TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (t->flags & TB_DISK) return SaveTableDisk(t);
    char directory[1024];
    directory_of(t->fileName ? t->fileName : "", directory, sizeof directory);
    uint64_t free = 0;
    int32_t result;
    if (platform::free_bytes(directory, &free) && TbTableSize(t) >= free)
        result = TB_ERR_DISK_FULL;
    else
        result = WriteCompiledFileStaticMem(t);
    t->modified = 0;
    return result;
}

int32_t SaveTable(int32_t client, const char *table, char *path) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (!t->openMode) return TB_ERR_OPEN_STATE;
    char *full = qrt::path_text(path);
    if (!full) return TB_ERR_NO_MEMORY;
    // The caller's buffer gets the file's name and extension, without a
    // trailing dot on the name.
    char dir[256], name[256], ext[256];
    QRTFileSplit(full, dir, name, ext);
    size_t name_length = std::strlen(name);
    if (name_length && name[name_length - 1] == '.') name[name_length - 1] = '\0';
    if (path) std::snprintf(path, std::strlen(path) + 1, "%s%s", name, ext);
    qrt::release(t->fileName);
    t->fileName = full;
    return TbSaveTable(t);
}

intptr_t fOpenTable(int32_t client, const char *path, char *outName, int32_t mode) {
    if (!path) return TB_ERR_NO_FILE;
    char *full = qrt::path_text(path);
    if (!full) return TB_ERR_NO_MEMORY;
    StoredHeader h;
    int32_t result = TB_OK;
    int32_t file = open_table_file(full, h, &result);
    char dir[256], base[256], ext[256];
    QRTFileSplit(full, dir, base, ext);
    qrt::release(full);
    if (file < 0) return result;

    // The stored name, or the file's base name when the client has that one.
    char chosen[TB_NAME_SLOT];
    std::memcpy(chosen, h.fixed + kTableName, TB_NAME_SLOT - 1);
    chosen[TB_NAME_SLOT - 1] = '\0';
    if (GetTableInfo(client, chosen)) qrt::plain_name(base, chosen, sizeof chosen);
    if (outName) std::memcpy(outName, chosen, std::strlen(chosen) + 1);

    char file_name[512];
    std::snprintf(file_name, sizeof file_name, "%s%s", base, ext);
    TableInfo *existing = nullptr;
    int32_t defined = qrt::define_table(client, chosen, file_name, TB_STATIC_MEM, h.fieldCount,
                                        h.names, h.types, h.recordCount(),
                                        h.word(kSortOrder) > 2 ? 0 : h.word(kSortOrder),
                                        h.word(kKeyCount), &existing);
    if (defined != TB_OK) {
        platform::file_close(file);
        // A name already taken answers that table, as the caller expects.
        return existing ? reinterpret_cast<intptr_t>(existing) : defined;
    }
    TableInfo *t = GetTableInfo(client, chosen);
    int32_t failure = TB_OK;
    if (!t || !qrt::replace_block(t, h.recordCount()))
        failure = TB_ERR_NO_MEMORY;
    else if (!read_records(t, file, static_cast<uint32_t>(h.dataBytes())))
        failure = TB_ERR_BAD_FILE;
    platform::file_close(file);
    if (failure != TB_OK) {
        CloseTable(client, chosen);
        return failure;
    }
    t->recordCount = h.recordCount();
    t->capacity = h.recordCount();
    t->openMode = static_cast<uint8_t>(mode & 0xFF);
    t->modified = 0;
    return TB_OK;
}

}  // extern "C"
