// Engine-internal helpers shared by the families of the table engine.
#ifndef QRT_ENGINE_H
#define QRT_ENGINE_H

#include "qrt32.h"
#include "platform/platform.h"

#include <cstdint>
#include <vector>

namespace qrt {

// The low 16 bits that count in a 32-bit argument (record numbers, field
// positions, counts and flags are 16-bit quantities passed as 32-bit values).
inline uint16_t low16(int32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
// A separator travels in the low byte of a 32-bit argument.
inline char separator_of(int32_t separator) { return static_cast<char>(separator & 0xFF); }

// ---- Engine-wide state (attach.cpp) -------------------------------------------
platform::Lock &client_list_lock();
platform::Lock &guarded_copy_lock();
platform::Lock &pointer_lock();
void engine_attach();
void engine_detach();
int32_t process_count();

// ---- Table handles (handles.cpp) ------------------------------------------------
// The 32-bit value a SysTab record keeps for a descriptor: its address in
// 32-bit builds, a registered number in 64-bit builds.
uint32_t handle_of(TableInfo *table);
TableInfo *table_of(uint32_t handle);
void forget_handle(uint32_t handle);

// ---- Names (names.cpp) -------------------------------------------------------------
// True when the first byte marks a length-prefixed name.
inline bool is_prefixed(const char *name) {
    return name && static_cast<signed char>(name[0]) <= 64;
}
// The characters of a name in either form, NUL-terminated copy into out
// (at most out_size - 1 characters).
void plain_name(const char *name, char *out, size_t out_size);
// A name in either form as a length-prefixed, NUL-terminated upper-case slot.
void name_to_slot(const char *name, TbName slot, bool upper);
// The characters of a path given in either name form, as a NUL-terminated
// engine block (null when out of memory).  A path is length-prefixed when its
// first byte is below 65 and counts exactly the characters that follow.
char *path_text(const char *path);
// Case-insensitive ASCII comparison of two NUL-terminated strings.
int compare_nocase(const char *a, const char *b);

// ---- Memory (memory.cpp) ------------------------------------------------------------
// Engine allocations: zeroed, locked global memory blocks.
void *alloc_zeroed(size_t size);
void release(void *block);
char *copy_string(const char *text);  // null for null or empty
// Grows or shrinks a block, zeroing new bytes; null (the block kept as it
// was) when out of memory.
void *resize_zeroed(void *block, size_t old_size, size_t new_size);
// Test seam: from the k-th engine allocation from now on (1-based), every
// allocation and growth fails, as when memory runs out; 0 turns it off.
void fail_allocation_after(int k);

// A zeroed engine block of n elements, released with its owner.  Test it
// before use: allocation failures are answered, never thrown.
template <typename T>
class Scratch {
public:
    explicit Scratch(size_t n) : items_(static_cast<T *>(alloc_zeroed(n * sizeof(T)))) {}
    ~Scratch() { release(items_); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    explicit operator bool() const { return items_ != nullptr; }
    T *get() const { return items_; }
    T &operator[](size_t i) const { return items_[i]; }

private:
    T *items_;
};

// ---- Records (records.cpp) ------------------------------------------------------------
void mark_changed(TableInfo *table);
void destroy_table(TableInfo *table);  // releases storage and the descriptor
// Replaces the data block by a zeroed one of `records` records (at least one).
bool replace_block(TableInfo *table, uint32_t records);
// Takes a changed copy of record recno to its sorted place without ever
// losing the record: the copy is added first and the original deleted only
// once the add succeeded.  as_changes: through the Tb operations, which
// refuse what the table's kind refuses and update the modification state;
// else through the storage routines alone.
int32_t move_to_sorted_place(TableInfo *table, uint16_t recno, const uint8_t *original,
                             const uint8_t *changed, bool as_changes);
// Makes a table's storage fit a new layout before its header changes: a
// record buffer of record_size bytes, and when the table has storage, a block
// with room for `records` records of that size (a new, zeroed block when the
// size changes or the old one is too small).  False, changing nothing, when
// out of memory.
bool fit_storage(TableInfo *table, uint16_t record_size, uint32_t records);

// ---- Clients (catalogue.cpp) ----------------------------------------------------------
// Defines a table as _DefineTable does, telling its answers apart: TB_OK when
// defined; TB_ERR_NOT_FOUND with *existing set when the client already has a
// table of that name; otherwise the failure (4 when out of memory, -34 for an
// unknown type, 8 for a record above 65,535 bytes) with *existing null.
int32_t define_table(int32_t client, const char *table, const char *file, int32_t flags,
                     int32_t count, const TbName *names, const TbName *types, int32_t capacity,
                     int32_t sort_order, int32_t key_count, TableInfo **existing);
// DefineTable answers a result code or an existing table's descriptor in one
// value.  Descriptors are addresses or registered handles, never small
// numbers, so a value this close to 0 is always a code.
inline bool is_result_code(intptr_t answer) { return answer > -65536 && answer < 65536; }
TbClient *client_list();
// Every table of the client's catalogue, in its order (none for an unknown
// client).
std::vector<TableInfo *> client_tables(int32_t client);
void unlink_client(TbClient *client);
// Adds a table that no catalogue holds to the client's catalogue, under the
// table's own name; TB_ERR_NO_MEMORY when the entry cannot be added.
int32_t catalogue_enter(TbClient *client, TableInfo *table);

// ---- Saves (save_file.cpp) -------------------------------------------------------------
// Ends a save written through `out`: `written` is the writer's own answer
// (TB_OK, TB_ERR_DISK_FULL for a write that fell short, or another failure
// that wrote nothing worth keeping).  The file replaces its target only when
// everything was written.  Answers 0, TB_ERR_DISK_FULL when the disk is full,
// the writer's failure, or the negated system cause of a failed write or
// replacement.
int32_t finish_save(platform::ReplacingFile &out, int32_t written);
// A platform answer as the engine answers it: the system's "disk full" is
// the engine's TB_ERR_DISK_FULL, every other cause stays the negated code.
int32_t save_answer(int32_t platform_result);

// ---- SysTab records --------------------------------------------------------------------
constexpr int kSysTabNameSize = 21;

}  // namespace qrt

#endif
