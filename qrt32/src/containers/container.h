// The container file layout, shared by the container, base and container-base
// operations: a 29-byte header, the index (a table image of 115-byte entries)
// and the packed contents.  Little-endian throughout.
#ifndef QRT_CONTAINER_H
#define QRT_CONTAINER_H

#include "src/engine/engine.h"

#include <cstdint>
#include <vector>

namespace qrt {
namespace container {

constexpr uint32_t kHeaderSize = 29;
constexpr uint16_t kMarker = 100;
constexpr uint32_t kSignatureSize = 21;
// A container must stay below 1 MiB: writers refuse to reach it, readers
// refuse files of that size.
constexpr uint64_t kSizeLimit = 0x100000;

// The index table: 9 fields, 115-byte entries at these offsets.
constexpr uint16_t kIndexFields = 9;
constexpr uint16_t kEntrySize = 115;
constexpr uint32_t kIndexHeaderSize = 151 + 42 * kIndexFields;
enum : uint32_t {
    kStType = 0, kFileName = 1, kPathName = 14, kFileDates = 95, kFileAttrib = 99,
    kFileType = 101, kFileSize = 103, kOrgFileSize = 107, kOffset = 111,
};
constexpr uint32_t kFileNameSize = 13;
constexpr uint32_t kPathNameSize = 81;
constexpr const char *kIndexName = "~QZINDEX";

// The field names and types of the index, as DefineTable takes them.
void index_layout(TbName names[kIndexFields + 1], TbName types[kIndexFields + 1]);

// Size of the index image for `entries` entries.
inline uint32_t index_size(uint32_t entries) { return kIndexHeaderSize + kEntrySize * entries; }

// The 29 header bytes for an index of `entries` entries taking `index_bytes`.
void fill_header(uint8_t out[kHeaderSize], uint16_t entries, uint32_t index_bytes);

// An index entry's numbers, read from its 115-byte image.
uint32_t entry_u32(const uint8_t *entry, uint32_t offset);
void set_entry_u32(uint8_t *entry, uint32_t offset, uint32_t value);

// Offset(1) := 0 and Offset(g) := Offset(g-1) + FileSize(g-1): the offsets
// the writer's appended data gives.
void renumber_offsets(TableInfo *index);

// Appends the entry of a defined table (its image as the table file writer
// writes it) to the index.  Answers the add's result.
int32_t add_table_entry(TableInfo *index, TableInfo *table);

// An index of our own layout that belongs to no client (the writer's
// scratch index); released with destroy_table.
TableInfo *new_scratch_index();

// Copies the whole file at `source` to the open file `out`; false when a
// read or write falls short.
bool copy_file_into(const char *source, int32_t out);
// Copies `count` bytes at `offset` of the open file `in` to `out`.
bool copy_range(int32_t in, uint64_t offset, uint64_t count, int32_t out);

// What a checked container holds.
struct Layout {
    uint64_t length = 0;        // of the whole file
    uint16_t entries = 0;
    uint32_t index_bytes = 0;   // the index image
    uint64_t data_start = 0;    // 29 + index image
    std::vector<uint8_t> index; // entries x 115 bytes
    const uint8_t *entry(uint16_t i) const { return index.data() + size_t(i) * kEntrySize; }
};

// Reads and checks the container in an open file: the signature, the index
// image size against the header's count and the file, the index's own layout
// and record count, and every entry's content against the data area, where
// no two entries may share a byte.
// Answers TB_OK, TB_ERR_NO_FILE (no signature) or TB_ERR_BAD_FILE.
int32_t read_layout(int32_t file, Layout &layout);

// Opens a container read-only and checks its layout.  Answers the open
// file, or -1 with the reason in *result (5 missing or not a container, 6
// inconsistent, or a negated open error).
int32_t open_checked(const char *path, Layout &layout, int32_t *result);

// Reads the table image at `offset` of an open file, taking at most `limit`
// bytes, and defines it under the client by its stored name, without a file
// name, open for update.  Answers 0 (*out the table), a read failure (6 or
// 4), or the descriptor of a table already holding the name (*out null).
intptr_t read_table_image(int32_t client, int32_t file, uint64_t offset, uint64_t limit,
                          TableInfo **out);

// Reads the header of entry i's image, as read_image_header does, and checks
// that it is the table the entry names: its image fills the entry's bytes
// exactly, and an entry named by a table name holds that table.  Null when
// it is not.
TableInfo *read_entry_image_header(int32_t file, const Layout &layout, uint16_t i);

// Defines the table of the image at `offset` whose header `stored` was read
// with read_image_header, and reads its records.  Answers as read_table_image.
intptr_t define_image(int32_t client, int32_t file, uint64_t offset, const TableInfo *stored,
                      TableInfo **out);

// Reads only the header of the image at `offset` into a scratch descriptor
// (released with destroy_table); answers null when it is not sound or claims
// more than `limit` bytes.
TableInfo *read_image_header(int32_t file, uint64_t offset, uint64_t limit);

// An entry's FileName as text: the length-prefixed form, or the
// NUL-terminated one the engine writes for tables without a file name.
void entry_file_name(const uint8_t *entry, char out[kFileNameSize + 1]);

}  // namespace container
}  // namespace qrt

#endif
