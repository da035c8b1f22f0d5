// Record storage: the data block of a table and the operations on whole
// records, in three layers (per storage kind, Tb dispatch, by name).
#include "src/engine/engine.h"
#include "src/tables/compare.h"

#include <cstring>

namespace {

// Record counts are kept in 16 bits. Sums are made in 32 bits and checked against this limit
// before they are narrowed.
constexpr uint32_t kMaxRecords = 0xFFFF;

bool is_disk(const TableInfo *t) { return (t->flags & TB_DISK) != 0; }
bool is_dynamic(const TableInfo *t) { return (t->flags & TB_DYNAMIC_MEM) != 0; }

using qrt::low16;

// The count is widened before the multiplication, so that the product is not formed in a narrower
// type.
size_t bytes_for(const TableInfo *t, uint32_t records) {
    return static_cast<size_t>(records) * t->recordSize;
}

// Records are numbered from 1: with 40-byte records, record 3 starts at byte 80. Callers must rule
// out 0, which would wrap round in the subtraction.
uint8_t *slot_address(TableInfo *t, uint32_t recno) {
    return t->data + bytes_for(t, recno - 1);
}

// Makes room for `records` records in the data block.  The reservation at
// least doubles each time, so that filling a table costs amortised constant
// time whatever its growth value; capacity keeps its own arithmetic.
bool reserve_records(TableInfo *t, uint32_t records) {
    // The data test matters as well as the count: a table whose block was released has nothing to
    // write to.
    if (records <= t->reservedRecords && t->data) return true;
    // With 10 records reserved and 11 wanted, the step is 26 and the target 36. With 40,000
    // reserved, the target of 80,016 is cut to 65,535.
    uint32_t step = t->reservedRecords + 16;
    uint32_t target = t->reservedRecords + step;
    if (target < records) target = records;
    if (target > kMaxRecords) target = kMaxRecords;
    // Only a request above the record limit can still exceed the target here.
    if (target < records) return false;
    // The result is kept apart from t->data, so that a failed attempt leaves the table pointing at
    // its old block.
    void *grown = qrt::resize_zeroed(t->data, bytes_for(t, t->reservedRecords), bytes_for(t, target));
    if (!grown) {
        // Try the exact size before giving up.
        grown = qrt::resize_zeroed(t->data, bytes_for(t, t->reservedRecords), bytes_for(t, records));
        if (!grown) return false;
        target = records;
    }
    t->data = static_cast<uint8_t *>(grown);
    // The address, its handle and the reserved count describe one block and must change together,
    // here and wherever else a block is replaced.
    t->dataHandle = platform::block_handle(grown);
    t->reservedRecords = target;
    return true;
}

// Reserves at least one record, so a table of capacity 0 still gets a block. It overwrites t->data
// without freeing it: a table that has a block must go through release_block first.
bool allocate_block(TableInfo *t, uint32_t records) {
    void *block = qrt::alloc_zeroed(bytes_for(t, records ? records : 1));
    if (!block) return false;
    t->data = static_cast<uint8_t *>(block);
    t->dataHandle = platform::block_handle(block);
    t->reservedRecords = records ? records : 1;
    return true;
}

// The record count and capacity are left alone. Until a new block is set, the null address is what
// makes reads, writes and deletions refuse the table.
void release_block(TableInfo *t) {
    platform::block_free(t->data);
    t->data = nullptr;
    t->dataHandle = nullptr;
    t->reservedRecords = 0;
}

void copy_in(TableInfo *t, uint32_t recno, const void *buffer) {
    QRTMemoryWrite(t->data, static_cast<int32_t>(bytes_for(t, recno - 1)), buffer, t->recordSize);
}

// Grows the table before an add when record count + 1 reaches the capacity:
// capacity += growth + 1, never past 65,535.  Whatever the capacity says,
// the block then holds one record more than the table, the slot the add or
// insertion writes.
bool grow_for_add(TableInfo *t) {
    // With 4 records, capacity 5 and growth 10, needed is 5: room for 15 records is reserved and
    // the capacity becomes 16. With capacity 6 the capacity would stay as it is.
    uint32_t needed = static_cast<uint32_t>(t->recordCount) + 1;
    if (needed > kMaxRecords) return false;
    if (needed >= t->capacity) {
        uint32_t block_records = static_cast<uint32_t>(t->growth) + needed;
        if (block_records > kMaxRecords) block_records = kMaxRecords;
        // The block grows before the capacity is raised, so a failed reservation leaves the
        // capacity unchanged.
        if (!reserve_records(t, block_records)) return false;
        uint32_t capacity = static_cast<uint32_t>(t->capacity) + t->growth + 1;
        t->capacity = static_cast<uint16_t>(capacity > kMaxRecords ? kMaxRecords : capacity);
    }
    // The capacity may promise more than the block holds, so the slot itself is checked even when
    // the capacity was not reached.
    return reserve_records(t, needed);
}

// The check value advances only on the first change after modified was cleared; further changes
// leave it alone. TbSetXREFChk makes no use of the code.
void update_state(TableInfo *t, int32_t code) {
    if (!t->modified) TbSetXREFChk(t, code);
    t->modified = 1;
}

}  // namespace

namespace qrt {

void mark_changed(TableInfo *table) { update_state(table, 0); }

// The old block goes before the new one is allocated, so the records are lost and a failure leaves
// the table without a block. The record count and capacity are the caller's to set.
bool replace_block(TableInfo *table, uint32_t records) {
    release_block(table);
    return allocate_block(table, records);
}

// The copy goes in first, so that a failed add leaves the table as it was;
// then the original goes out.  The copy stands either after the original
// (which is still at recno) or before it (which moved to recno + 1).  When
// record recno holds the original's bytes it is the original or a record
// equal to it in every byte, and deleting either leaves the same table.
int32_t move_to_sorted_place(TableInfo *t, uint16_t recno, const uint8_t *original,
                             const uint8_t *changed, bool as_changes) {
    // The Tb functions also mark the table as changed. The StaticMem ones do not, which suits
    // SetRecordMem, as TbSetRecord marks the table itself afterwards.
    int32_t added = as_changes ? TbAddRecord(t, changed, t->recordSize, TB_ADD_SORTED)
                               : AddRecordStaticMem(t, changed, t->recordSize, TB_ADD_SORTED);
    if (added != TB_OK) return added;
    // The address is taken after the add, which may have moved the block. Take ascending keys 10,
    // 20, 30 and record 2. Changing 20 to 5 gives 5, 10, 20, 30: record 2 no longer matches, so
    // record 3 goes. Changing it to 40 gives 10, 20, 30, 40: record 2 still matches and goes.
    const void *at_recno = TbGetRecordAddress(t, recno);
    bool original_at_recno = at_recno && std::memcmp(at_recno, original, t->recordSize) == 0;
    uint16_t stale = original_at_recno ? recno : static_cast<uint16_t>(recno + 1);
    return as_changes ? TbDeleteRecord(t, stale) : DeleteRecordStaticMem(t, stale);
}

// Fits the record buffer and the data block to a new record size or count. Everything is allocated
// before the table is touched, so a failure leaves it as it was. A replaced block starts out
// zeroed: the old records are not carried over, and the record count is not adjusted.
bool fit_storage(TableInfo *t, uint16_t record_size, uint32_t records) {
    bool new_size = record_size != t->recordSize;
    // A change of record size always replaces an existing block, even a large enough one, because
    // its records are laid out at the old size. A table without a block gets none here.
    bool new_block = t->data && (new_size || records > t->reservedRecords);
    uint8_t *buffer = nullptr;
    void *block = nullptr;
    if (new_size) buffer = static_cast<uint8_t *>(alloc_zeroed(record_size ? record_size : 1));
    if (new_block) block = alloc_zeroed(static_cast<size_t>(records ? records : 1) * record_size);
    // One allocation may have succeeded without the other, so both are given back.
    if ((new_size && !buffer) || (new_block && !block)) {
        release(buffer);
        release(block);
        return false;
    }
    if (new_size) {
        release(t->recordBuffer);
        t->recordBuffer = buffer;
        t->recordSize = record_size;
    }
    if (new_block) {
        release_block(t);
        t->data = static_cast<uint8_t *>(block);
        t->dataHandle = platform::block_handle(block);
        t->reservedRecords = records ? records : 1;
    }
    return true;
}

}  // namespace qrt

extern "C" {

// ---- Opening and closing ------------------------------------------------------

int32_t OpenTableStaticMem(TableInfo *t, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    // Opening again drops the earlier block instead of leaking it.
    release_block(t);
    if (!allocate_block(t, t->capacity)) return TB_ERR_NO_MEMORY;
    // Only these two modes fill the table from its file, and only when it has a file name;
    // otherwise the block stays zeroed.
    bool loads = mode == TB_OPEN_READ || mode == TB_OPEN_UPDATE;
    if (loads && t->fileName) return ReadCompiledFileStaticMem(t);
    return TB_OK;
}

int32_t OpenTableMem(TableInfo *t, int32_t mode) { return OpenTableStaticMem(t, mode); }

// The Tb functions send tables flagged TB_DISK to the Disk functions, which answer
// TB_ERR_UNSUPPORTED and touch nothing.
int32_t OpenTableDisk(TableInfo *, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t CloseTableDisk(TableInfo *, int32_t) { return TB_ERR_UNSUPPORTED; }

// Frees the records only; the table description stays usable, and a later add to it allocates a
// new block.
int32_t DeallocateStaticMemTable(TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    release_block(t);
    return TB_OK;
}

int32_t CloseTableStaticMem(TableInfo *t) { return DeallocateStaticMemTable(t); }

int32_t CloseTableMem(TableInfo *t) { return DeallocateStaticMemTable(t); }

int32_t TbOpenTable(TableInfo *t, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (is_disk(t)) return OpenTableDisk(t, mode);
    return OpenTableMem(t, mode);
}

int32_t TbCloseTable(TableInfo *t, int32_t ignored) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (is_disk(t)) return CloseTableDisk(t, ignored);
    return CloseTableMem(t);
}

// ---- Reading -------------------------------------------------------------------

int32_t GetRecordStaticMem(TableInfo *t, int32_t recno, void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t number = low16(recno);
    // The current record moves before the checks, so it changes even when the read is then
    // refused.
    t->currentRecord = number;
    // A longer buffer is accepted, but only record-size bytes are filled.
    if (low16(length) < t->recordSize) return TB_ERR_SIZE;
    if (number > t->recordCount) return TB_ERR_RECNO;
    if (!t->data) return TB_ERR_RECNO;
    // Number 0 reads the first slot.
    QRTMemoryRead(t->data, static_cast<int32_t>(bytes_for(t, number ? number - 1 : 0)), buffer,
                  t->recordSize);
    return TB_OK;
}

int32_t GetRecordMem(TableInfo *t, int32_t recno, void *buffer, int32_t length) {
    return GetRecordStaticMem(t, recno, buffer, length);
}

int32_t GetRecordDisk(TableInfo *, int32_t, void *, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t TbGetRecord(TableInfo *t, int32_t recno, void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (is_disk(t)) return GetRecordDisk(t, recno, buffer, length);
    return GetRecordMem(t, recno, buffer, length);
}

// ---- Writing -------------------------------------------------------------------

int32_t SetRecordStaticMem(TableInfo *t, int32_t recno, const void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t number = low16(recno);
    if (low16(length) < t->recordSize) return TB_ERR_SIZE;
    // Unlike a read, a write refuses number 0.
    if (number == 0 || number > t->recordCount || !t->data) return TB_ERR_RECNO;
    copy_in(t, number, buffer);
    t->currentRecord = number;
    return TB_OK;
}

// A write that changes the key of a sorted table moves the record to its place.
int32_t SetRecordMem(TableInfo *t, int32_t recno, const void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t number = low16(recno);
    // A bad number has no stored record to compare with, so SetRecordStaticMem is left to choose
    // the error code.
    if (number == 0 || number > t->recordCount) return SetRecordStaticMem(t, recno, buffer, length);
    bool sorted = t->sortOrder == TB_SORT_DESC || t->sortOrder == TB_SORT_ASC;
    // When the key fields compare equal the record keeps its place and is overwritten there.
    if (sorted && qrt::compare_with_record(t, t->keyFieldCount, buffer, number) != 0) {
        // The moving path needs the exact length, while the write in place also takes a longer
        // one.
        if (low16(length) != t->recordSize) return TB_ERR_SIZE;
        qrt::Scratch<uint8_t> original(t->recordSize);
        if (!original) return TB_ERR_NO_MEMORY;
        // The old bytes are saved first, because the add shifts records and may move the block,
        // and move_to_sorted_place finds the stale record by them.
        std::memcpy(original.get(), slot_address(t, number), t->recordSize);
        return qrt::move_to_sorted_place(t, number, original.get(),
                                         static_cast<const uint8_t *>(buffer), false);
    }
    return SetRecordStaticMem(t, recno, buffer, length);
}

int32_t SetRecordDisk(TableInfo *, int32_t, const void *, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t TbSetRecord(TableInfo *t, int32_t recno, const void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    int32_t result = is_disk(t) ? SetRecordDisk(t, recno, buffer, length)
                                : SetRecordMem(t, recno, buffer, length);
    // This follows the write, so that the check value picks up the current record the write has
    // set.
    update_state(t, 1);
    return result;
}

// ---- Adding and inserting ---------------------------------------------------------

// The moved records take one slot more than the table holds: called
// directly rather than from an add, the table is grown here first.
int32_t InsRecordStaticMem(TableInfo *t, const void *buffer, int32_t length, int32_t slot) {
    // slot is the number of records that stay in front of the new one: 0 inserts at the start, the
    // record count at the end. With 5 records and slot 2, records 3 to 5 move up and the new one
    // becomes record 3. The record count is left for the caller to raise.
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t after = low16(slot);
    if (low16(length) != t->recordSize || after > t->recordCount) return TB_ERR_SIZE;
    if (!grow_for_add(t)) return TB_ERR_NO_MEMORY;
    // The address is worked out only after growing, which may move the block. The two ranges
    // overlap, hence memmove.
    uint8_t *at = t->data + bytes_for(t, after);
    std::memmove(at + t->recordSize, at, bytes_for(t, t->recordCount - after));
    QRTMemoryWrite(at, 0, buffer, t->recordSize);
    return TB_OK;
}

int32_t InsertRecordStaticMem(TableInfo *t, const void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    (void)length;  // the add has checked it; record-size bytes are inserted
    if (!grow_for_add(t)) return TB_ERR_NO_MEMORY;
    // The searches below compare with stored records, so the first record is placed without them.
    if (t->recordCount == 0) {
        copy_in(t, 1, buffer);
        t->currentRecord = 1;
        return TB_OK;
    }
    uint16_t p = t->recordCount;  // a table without a sort order: append
    if (t->sortOrder == TB_SORT_ASC || t->sortOrder == TB_SORT_DESC) {
        uint16_t k = t->keyFieldCount;
        // p is the record after which the image goes. _SearchFirstRef may change it through the
        // pointer, so p is tested for 1 only afterwards. A p of 1 can still mean either side of
        // the first record, and sorts_before settles that: 0 puts the image in front.
        p = static_cast<uint16_t>(_stSearchInsPos(t, k, buffer));
        if (p > 1) _SearchFirstRef(t, k, buffer, &p);
        if (p == 1 && qrt::sorts_before(t, buffer, 1)) p = 0;
    }
    int32_t result = InsRecordStaticMem(t, buffer, t->recordSize, p);
    // This is the record in front of the new one, or 0 when the new one went first. The record
    // count is still the old one here.
    t->currentRecord = p;
    return result;
}

int32_t AddRecordStaticMem(TableInfo *t, const void *buffer, int32_t length, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (t->recordCount >= kMaxRecords) return TB_ERR_NO_MEMORY;  // the 65,535 records limit
    // A table whose block was released gets a new one on its next add.
    if (!t->data && !allocate_block(t, t->capacity)) return TB_ERR_NO_MEMORY;
    // Making room first lets each mode below write to the slot after the last record.
    if (!grow_for_add(t)) return TB_ERR_NO_MEMORY;
    if (low16(length) < t->recordSize) return TB_ERR_SIZE;
    switch (mode) {
    case TB_ADD_LAST:
        copy_in(t, t->recordCount + 1u, buffer);
        t->recordCount++;
        t->currentRecord = t->recordCount;
        // A record put at either end need not fit the sort order, so the table no longer claims
        // one.
        t->sortOrder = TB_SORT_NONE;
        return TB_OK;
    case TB_ADD_FIRST:
        std::memmove(t->data + t->recordSize, t->data, bytes_for(t, t->recordCount));
        copy_in(t, 1, buffer);
        t->recordCount++;
        t->currentRecord = 1;
        t->sortOrder = TB_SORT_NONE;
        return TB_OK;
    case TB_ADD_SORTED: {
        int32_t result = InsertRecordStaticMem(t, buffer, length);
        // The insertion leaves the count alone; it rises only once the record is in place.
        if (result == TB_OK) t->recordCount++;
        return result;
    }
    default:
        return TB_OK;  // an unknown mode adds nothing
    }
}

int32_t AddRecordMem(TableInfo *t, const void *buffer, int32_t length, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    if (is_dynamic(t)) return t->flags;
    // A table with a sort order overrides the requested mode; otherwise adding at an end would
    // clear that order. An order that is neither ascending nor descending makes the sorted
    // insertion append.
    if (t->sortOrder != TB_SORT_NONE) mode = TB_ADD_SORTED;
    return AddRecordStaticMem(t, buffer, length, mode);
}

int32_t AddRecordDisk(TableInfo *, const void *, int32_t, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t TbAddRecord(TableInfo *t, const void *buffer, int32_t length, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    int32_t result = is_disk(t) ? AddRecordDisk(t, buffer, length, mode)
                                : AddRecordMem(t, buffer, length, mode);
    update_state(t, 2);
    return result;
}

int32_t InsRecordMem(TableInfo *t, int32_t, int32_t, int32_t) {
    return t ? TB_OK : TB_ERR_NOT_FOUND;
}

int32_t InsRecordDynamicMem(TableInfo *, int32_t, int32_t, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t InsRecordDisk(TableInfo *, int32_t, int32_t, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t TbInsRecord(TableInfo *t, int32_t a, int32_t b, int32_t c) {
    if (!t) return TB_ERR_NOT_FOUND;
    int32_t result = is_disk(t) ? InsRecordDisk(t, a, b, c) : InsRecordMem(t, a, b, c);
    update_state(t, 5);
    return result;
}

// ---- Deleting -----------------------------------------------------------------------

int32_t DeleteRecordStaticMem(TableInfo *t, int32_t recno) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t number = low16(recno);
    if (number == 0 || number > t->recordCount || !t->data) return TB_ERR_RECNO;
    // Deleting record 2 of 5 moves three records down by one slot, and the current record then
    // names the one that followed. The order of the rest is unchanged, so the sort order stands.
    // The block and the capacity do not shrink.
    if (number < t->recordCount) {
        uint8_t *at = slot_address(t, number);
        std::memmove(at, at + t->recordSize, bytes_for(t, t->recordCount - number));
        t->currentRecord = number;
        t->recordCount--;
    } else {
        t->recordCount--;
        // With the last record gone nothing moves, and the current record becomes the new last
        // one, or 0 when the table is empty.
        t->currentRecord = t->recordCount;
    }
    return TB_OK;
}

int32_t DeleteRecordMem(TableInfo *t, int32_t recno) {
    if (!t) return TB_ERR_NOT_FOUND;
    return DeleteRecordStaticMem(t, recno);
}

int32_t DeleteRecordDisk(TableInfo *, int32_t) { return TB_ERR_UNSUPPORTED; }

int32_t TbDeleteRecord(TableInfo *t, int32_t recno) {
    if (!t) return TB_ERR_NOT_FOUND;
    int32_t result = is_disk(t) ? DeleteRecordDisk(t, recno) : DeleteRecordMem(t, recno);
    update_state(t, 3);
    return result;
}

// ---- Reset, resize, counts -------------------------------------------------------------

int32_t TbResetTable(TableInfo *t) {
    if (!t) return TB_ERR_NOT_FOUND;
    release_block(t);
    // The counts are cleared before the allocation, so a failure leaves an empty table that the
    // next add can still fill. Fields, growth and sort order are kept.
    t->recordCount = 0;
    t->currentRecord = 0;
    t->capacity = 1;
    return allocate_block(t, 1) ? TB_OK : TB_ERR_NO_MEMORY;
}

int32_t ResizeTable(int32_t client, const char *table) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    // Trims the block to the records held plus one free slot: 10 records leave room for 11. A full
    // table of 65,535 gets no extra slot.
    uint32_t records = static_cast<uint32_t>(t->recordCount) + 1;
    if (records > kMaxRecords) records = kMaxRecords;
    void *block = qrt::resize_zeroed(t->data, bytes_for(t, t->reservedRecords), bytes_for(t, records));
    // A failed resize keeps the old block and capacity, and the answer is TB_OK either way.
    if (block) {
        t->data = static_cast<uint8_t *>(block);
        t->dataHandle = platform::block_handle(block);
        t->reservedRecords = records;
        t->capacity = static_cast<uint16_t>(records);
    }
    return TB_OK;
}

uint16_t TbGetNbRecs(const TableInfo *t) { return t ? t->recordCount : 0; }

uint16_t GetNbRecs(int32_t client, const char *table) {
    return TbGetNbRecs(GetTableInfo(client, table));
}

// The address points into the data block: an add, deletion, resize or close may move or free what
// it points to. Number 0 gives the first slot, even in a table without records.
void *TbGetRecordAddress(TableInfo *t, int32_t recno) {
    if (!t || !t->data) return nullptr;
    uint16_t number = low16(recno);
    if (number > t->recordCount) return nullptr;
    return number == 0 ? t->data : slot_address(t, number);
}

void *TbGetFieldAddress(TableInfo *t, int32_t recno, int32_t field) {
    uint8_t *record = static_cast<uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record) return nullptr;
    // Record 0 gives the start of the block whatever the field, so the field number is checked
    // only for real records.
    if (low16(recno) == 0) return record;
    uint16_t position = low16(field);
    if (position < 1 || position > t->fieldCount) return nullptr;
    return record + t->fieldOffsets[position - 1];
}

uint32_t TbTableSize(const TableInfo *t) {
    if (!t) return 0;
    // Counts the records held, not the room reserved. Ten records of 40 bytes with 3 fields give
    // 400 + 151 + 126 = 677.
    return static_cast<uint32_t>(t->recordSize) * t->recordCount + 151u + 42u * t->fieldCount;
}

// ---- The XREF check value ----------------------------------------------------------------

int32_t TbSetXREFChk(TableInfo *t, int32_t) {
    if (!t) return TB_OK;
    // The counter runs from 0 to 32,764 and then starts again at 0.
    t->xrefCounter = t->xrefCounter > 32763 ? 0 : static_cast<uint16_t>(t->xrefCounter + 1);
    t->xrefRecord = t->currentRecord;
    return TB_OK;
}

uint32_t TbGetXREFChk(TableInfo *t) {
    if (!t) return 0;
    // TbSetXREFChk never goes above 32,764, so this resets only a counter that was set elsewhere.
    if (t->xrefCounter > 32764) t->xrefCounter = 0;
    // The record fills the upper half and the counter the lower: record 3 with counter 5 gives
    // 196,613.
    return (static_cast<uint32_t>(t->xrefRecord) << 16) | t->xrefCounter;
}

uint32_t GetXREFChk(int32_t client, const char *table) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return 0;
    // Reads the same value as TbGetXREFChk but never resets the counter.
    return (static_cast<uint32_t>(t->xrefRecord) << 16) | t->xrefCounter;
}

// ---- By name ----------------------------------------------------------------------------------

int32_t GetTableRecord(int32_t, TableInfo *t, int32_t recno, void *buffer, int32_t length) {
    if (!t) return TB_ERR_NOT_FOUND;
    // The open state is checked in this layer only; TbGetRecord reads without asking for it.
    if (!t->openMode) return TB_ERR_OPEN_STATE;
    return TbGetRecord(t, recno, buffer, length);
}

int32_t GetRecord(int32_t client, const char *table, int32_t recno, void *buffer, int32_t length) {
    return GetTableRecord(0, GetTableInfo(client, table), recno, buffer, length);
}

int32_t SetRecord(int32_t client, const char *table, int32_t recno, const void *buffer,
                  int32_t length) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (!t->openMode) return TB_ERR_OPEN_STATE;
    return TbSetRecord(t, recno, buffer, length);
}

// Adding and deleting by name need one of these two modes, so a table opened with TB_OPEN_READ is
// refused. The Tb functions make no such check.
static bool writable(const TableInfo *t) {
    return t->openMode == TB_OPEN_NEW || t->openMode == TB_OPEN_UPDATE;
}

int32_t AddRecord(int32_t client, const char *table, const void *buffer, int32_t length,
                  int32_t mode) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (!writable(t)) return TB_ERR_NOT_WRITABLE;
    if (t->sortOrder != TB_SORT_NONE) mode = TB_ADD_SORTED;
    return TbAddRecord(t, buffer, length, mode);
}

int32_t DeleteRecord(int32_t client, const char *table, int32_t recno) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (!writable(t)) return TB_ERR_NOT_WRITABLE;
    return TbDeleteRecord(t, recno);
}

}  // extern "C"
