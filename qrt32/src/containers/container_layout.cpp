// Reading and checking the layout of a container file.  A container is
// outside input: nothing it claims is believed until it has been checked
// against the file's length and against the rest of the file.
#include "src/containers/container.h"
#include "src/tables/types.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace qrt {
namespace container {

namespace {

// Parallel to kFieldTypes: the same position in both arrays describes one field. Their order has
// to match the entry offsets in container.h, because entries are read by offset and not by field
// name.
const char *const kFieldNames[kIndexFields] = {
    "StType", "FileName", "PathName", "FileDates", "FileAttrib",
    "FileType", "FileSize", "OrgFileSize", "Offset",
};
const char *const kFieldTypes[kIndexFields] = {
    "BYTE", "STRING12", "STRING80", "LONGINT", "WORD", "WORD", "LONGINT", "LONGINT", "LONGINT",
};

// Built byte by byte, so the result does not depend on the machine's byte order or on the
// alignment of `at`.
uint16_t get16(const uint8_t *at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t get32(const uint8_t *at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// A short read counts as a failure, so a caller never works on a partly filled buffer after true.
bool read_at(int32_t file, uint64_t offset, void *buffer, uint32_t count) {
    if (platform::file_seek(file, static_cast<int64_t>(offset), platform::Seek::Begin) < 0) return false;
    return platform::file_read(file, buffer, count) == static_cast<int32_t>(count);
}

// Header plus records, summed in 64 bits so that a large stored count cannot wrap to a small size
// before it is compared with a limit.
uint64_t image_bytes(const TableInfo *t) {
    return TbfHeaderSize(t) + static_cast<uint64_t>(t->recordSize) * t->recordCount;
}

// The stored index must be laid out as ours: we read its entries by offset.
bool index_layout_matches(const TableInfo *t, uint16_t entries) {
    // Field names are not compared; the field count, record size, kinds and sizes are what reading
    // by offset depends on.
    if (t->fieldCount != kIndexFields || t->recordSize != kEntrySize) return false;
    if (t->recordCount != entries) return false;
    for (uint16_t i = 0; i < kIndexFields; ++i) {
        if (type_kind(t->fieldTypes[i]) != type_kind(kFieldTypes[i])) return false;
        if (type_size(t->fieldTypes[i]) != type_size(kFieldTypes[i])) return false;
    }
    return true;
}

}  // namespace

// Both arrays are cleared first, which ends the copied texts with a NUL and leaves the extra last
// slot empty.
void index_layout(TbName names[kIndexFields + 1], TbName types[kIndexFields + 1]) {
    std::memset(names, 0, sizeof(TbName) * (kIndexFields + 1));
    std::memset(types, 0, sizeof(TbName) * (kIndexFields + 1));
    for (uint16_t i = 0; i < kIndexFields; ++i) {
        std::memcpy(names[i], kFieldNames[i], std::strlen(kFieldNames[i]));
        std::memcpy(types[i], kFieldTypes[i], std::strlen(kFieldTypes[i]));
    }
}

// Bytes 6 to 22 stay zero as the unused rest of the signature field. An index of 2 entries and 759
// bytes puts 2, 0 at byte 23 and F7 02 00 00 (hex) at byte 25.
void fill_header(uint8_t out[kHeaderSize], uint16_t entries, uint32_t index_bytes) {
    std::memset(out, 0, kHeaderSize);
    out[0] = kMarker & 0xFF;
    out[1] = kMarker >> 8;
    out[2] = 3;  // the length-prefixed signature "MFP"
    std::memcpy(out + 3, "MFP", 3);
    out[23] = static_cast<uint8_t>(entries & 0xFF);
    out[24] = static_cast<uint8_t>(entries >> 8);
    for (int i = 0; i < 4; ++i) out[25 + i] = static_cast<uint8_t>(index_bytes >> (8 * i));
}

uint32_t entry_u32(const uint8_t *entry, uint32_t offset) { return get32(entry + offset); }

void set_entry_u32(uint8_t *entry, uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) entry[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// File sizes 100, 50 and 30 give offsets 0, 100 and 150. The values go straight into the stored
// records and not through TbSetRecord, hence the mark_changed at the end.
void renumber_offsets(TableInfo *index) {
    uint32_t next = 0;
    for (uint32_t g = 1; g <= TbGetNbRecs(index); ++g) {
        uint8_t *entry = static_cast<uint8_t *>(TbGetRecordAddress(index, static_cast<int32_t>(g)));
        if (!entry) return;
        set_entry_u32(entry, kOffset, next);
        next += entry_u32(entry, kFileSize);
    }
    mark_changed(index);
}

// The first byte decides the form: 8 means eight characters follow, while a letter such as 'Q'
// (81) is beyond the largest length, 12, and so is itself text. Unterminated text can fill all 13
// bytes, which is why `out` needs a fourteenth for the NUL.
void entry_file_name(const uint8_t *entry, char out[kFileNameSize + 1]) {
    const uint8_t *field = entry + kFileName;
    size_t length = field[0];
    const uint8_t *chars = field + 1;
    if (length >= kFileNameSize) {  // not a length byte: NUL-terminated text
        chars = field;
        length = strnlen(reinterpret_cast<const char *>(field), kFileNameSize);
    }
    std::memcpy(out, chars, length);
    out[length] = '\0';
}

// The limit is held against the whole image, records included, although only the header is read.
// The descriptor starts zeroed, so after a failed read destroy_table finds zeros in the fields
// that were not filled.
TableInfo *read_image_header(int32_t file, uint64_t offset, uint64_t limit) {
    if (platform::file_seek(file, static_cast<int64_t>(offset), platform::Seek::Begin) < 0) return nullptr;
    TableInfo *scratch = static_cast<TableInfo *>(alloc_zeroed(sizeof(TableInfo)));
    if (!scratch) return nullptr;
    // A table without a name could never be found again.
    bool sound = ReadTableHeader(file, scratch, 1) == TB_OK && image_bytes(scratch) <= limit &&
                 scratch->name && scratch->name[0];
    if (!sound) {
        destroy_table(scratch);
        return nullptr;
    }
    return scratch;
}

// The layout is filled in as the checks proceed, so its contents count only after TB_OK. The order
// matters: each size is checked before it is used to seek, allocate or read.
int32_t read_layout(int32_t file, Layout &layout) {
    int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    if (length < 0) return TB_ERR_BAD_FILE;
    layout.length = static_cast<uint64_t>(length);
    uint8_t header[kHeaderSize];
    // Six bytes are read first to tell the two errors apart: a file with the signature that ends
    // before byte 29 is a bad container, not a missing one.
    if (layout.length < 6 || !read_at(file, 0, header, 6)) return TB_ERR_NO_FILE;
    if (std::memcmp(header + 3, "MFP", 3) != 0) return TB_ERR_NO_FILE;
    if (layout.length < kHeaderSize || !read_at(file, 0, header, kHeaderSize)) return TB_ERR_BAD_FILE;
    layout.entries = get16(header + 23);
    layout.index_bytes = get32(header + 25);
    // With 2 entries the only accepted size is 759, which puts the data area at 29 + 759 = 788.
    if (layout.index_bytes != index_size(layout.entries)) return TB_ERR_BAD_FILE;
    layout.data_start = kHeaderSize + static_cast<uint64_t>(layout.index_bytes);
    if (layout.data_start > layout.length) return TB_ERR_BAD_FILE;

    TableInfo *stored = read_image_header(file, kHeaderSize, layout.index_bytes);
    if (!stored) return TB_ERR_BAD_FILE;
    // The header size must be exactly 529 because the entries are read below from the fixed
    // position 29 + 529 = 558.
    bool sound = index_layout_matches(stored, layout.entries) &&
                 TbfHeaderSize(stored) == kIndexHeaderSize;
    destroy_table(stored);
    if (!sound) return TB_ERR_BAD_FILE;

    uint32_t entry_bytes = static_cast<uint32_t>(layout.entries) * kEntrySize;
    layout.index.assign(entry_bytes, 0);
    if (entry_bytes && !read_at(file, kHeaderSize + kIndexHeaderSize, layout.index.data(), entry_bytes))
        return TB_ERR_BAD_FILE;
    uint64_t data_bytes = layout.length - layout.data_start;
    // Each entry's content lies inside the data area, and no two share a
    // byte: an entry pointing into another's content would read that other
    // content under its own name.
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    for (uint16_t i = 0; i < layout.entries; ++i) {
        const uint8_t *entry = layout.entry(i);
        // Widened to 64 bits before adding: in 32 bits a start of 0xFFFFFFF0 and a size of 0x20
        // would wrap to 0x10 and pass the bounds check.
        uint64_t start = entry_u32(entry, kOffset), size = entry_u32(entry, kFileSize);
        if (start + size > data_bytes) return TB_ERR_BAD_FILE;
        // Empty entries hold no byte and stay out of the list; one at offset 50 inside a range 0
        // to 100 would otherwise be reported as an overlap.
        if (size) ranges.emplace_back(start, start + size);
    }
    // Once sorted by start, comparing neighbours is enough to find any overlap. Ranges 0-100 and
    // 100-150 pass, 0-100 and 99-150 do not, and gaps between ranges are allowed.
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second) return TB_ERR_BAD_FILE;
    return TB_OK;
}

// `i` counts from 0 and must be below layout.entries. The caller releases the returned descriptor
// with destroy_table.
TableInfo *read_entry_image_header(int32_t file, const Layout &layout, uint16_t i) {
    const uint8_t *entry = layout.entry(i);
    const uint32_t size = entry_u32(entry, kFileSize);
    TableInfo *stored = read_image_header(file, layout.data_start + entry_u32(entry, kOffset), size);
    if (!stored) return nullptr;
    // read_image_header accepts an image smaller than the limit; here leftover bytes in the entry
    // are refused as well.
    bool named = image_bytes(stored) == size;
    // The engine names an entry by the table's name when the table has no
    // file name (no length byte then): the image must hold that table.
    if (named && entry[kFileName] >= kFileNameSize) {
        char entry_name[kFileNameSize + 1], table[TB_NAME_SLOT];
        entry_file_name(entry, entry_name);
        plain_name(stored->name, table, sizeof table);
        UpperCase(table);
        // add_table_entry builds the name in a 13-byte buffer, so the table's name is cut to 12
        // characters here before the two are compared.
        table[kFileNameSize - 1] = '\0';
        named = std::strcmp(entry_name, table) == 0;
    }
    if (!named) {
        destroy_table(stored);
        return nullptr;
    }
    return stored;
}

// Works in three steps: define an empty table from the stored fields, give it a block and the
// stored counters, then read the records into it. `stored` remains the caller's to release.
intptr_t define_image(int32_t client, int32_t file, uint64_t offset, const TableInfo *stored,
                      TableInfo **out) {
    *out = nullptr;
    char name[TB_NAME_SLOT];
    plain_name(stored->name ? stored->name : "", name, sizeof name);
    intptr_t defined = _DefineTable(client, name, nullptr, TB_STATIC_MEM, stored->fieldCount,
                                    stored->fieldNames, stored->fieldTypes, stored->recordCount,
                                    stored->sortOrder, stored->keyFieldCount);
    if (defined != 0) {
        // The descriptor is passed on as the answer, so callers must use is_result_code to tell it
        // from an error.
        if (!is_result_code(defined)) return defined;  // the name is taken: that table stays
        return defined == TB_ERR_NO_MEMORY ? TB_ERR_NO_MEMORY : TB_ERR_BAD_FILE;
    }
    TableInfo *t = GetTableInfo(client, name);
    // The record size worked out from the field types must equal the stored one: the read below
    // uses the stored size to fill a block that belongs to `t`.
    bool loaded = t && t->recordSize == stored->recordSize && replace_block(t, stored->recordCount);
    if (loaded) {
        t->recordCount = stored->recordCount;
        t->currentRecord = stored->currentRecord;
        t->xrefCounter = stored->xrefCounter;
        t->sortOrder = stored->sortOrder;
        t->growth = stored->growth;
        t->headerFlag = stored->headerFlag;
        t->keyFieldCount = stored->keyFieldCount;
        t->xrefRecord = stored->xrefRecord;
        t->reserved = stored->reserved;
        t->tableType = stored->tableType;
        t->openMode = TB_OPEN_UPDATE;
        t->capacity = t->recordCount;
        t->modified = 0;
        // One read for the whole block: an image is below 1 MiB.
        uint32_t data = static_cast<uint32_t>(stored->recordSize) * stored->recordCount;
        // An image without records is complete at this point, so nothing is read. Otherwise the
        // records start right behind the image's header.
        loaded = data == 0 ||
                 (platform::file_seek(file, static_cast<int64_t>(offset + TbfHeaderSize(stored)), platform::Seek::Begin) >= 0 &&
                  platform::file_read(file, t->data, data) == static_cast<int32_t>(data));
    }
    // The table is already defined under the client by now, so it is closed again and no
    // half-loaded table keeps the name.
    if (!loaded) {
        CloseTable(client, name);
        return TB_ERR_BAD_FILE;
    }
    *out = t;
    return TB_OK;
}

// The scratch header only guides define_image and is released whether or not the table could be
// defined.
intptr_t read_table_image(int32_t client, int32_t file, uint64_t offset, uint64_t limit,
                          TableInfo **out) {
    *out = nullptr;
    TableInfo *stored = read_image_header(file, offset, limit);
    if (!stored) return TB_ERR_BAD_FILE;
    intptr_t result = define_image(client, file, offset, stored, out);
    destroy_table(stored);
    return result;
}

}  // namespace container
}  // namespace qrt
