// Engine-internal helpers shared by the families of the table engine.
#ifndef QRT_ENGINE_H
#define QRT_ENGINE_H

#include "qrt32.h"
#include "platform/platform.h"

#include <cstdint>

namespace qrt {

// The low 16 bits that count in a 32-bit argument (record numbers, field
// positions, counts and flags are 16-bit quantities passed as 32-bit values).
inline uint16_t low16(int32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }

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

// ---- Clients (catalogue.cpp) ----------------------------------------------------------
TbClient *client_list();
void unlink_client(TbClient *client);
// Adds a table that no catalogue holds to the client's catalogue, under the
// table's own name; TB_ERR_NO_MEMORY when the entry cannot be added.
int32_t catalogue_enter(TbClient *client, TableInfo *table);

// ---- SysTab records --------------------------------------------------------------------
constexpr int kSysTabNameSize = 21;

}  // namespace qrt

#endif
