// Fields: raw reads and writes of one field of a stored record, fields found
// by position or by name, their names, types and sizes, copies in and out of
// a caller's record image, and the sort flags of a table.
#include "src/engine/engine.h"
#include "src/tables/fields.h"

#include <cstring>

using qrt::field_offset;
using qrt::field_size;
using qrt::is_field;
using qrt::low16;

namespace {

bool has_record(const TableInfo *t, uint16_t recno) {
    return recno >= 1 && recno <= t->recordCount;
}

bool is_sorted(const TableInfo *t) {
    return t->sortOrder == TB_SORT_DESC || t->sortOrder == TB_SORT_ASC;
}

// The position when it names a field, else the field the name names; 0 when
// neither does.
uint16_t position_or_name(const TableInfo *t, const char *name, uint16_t position) {
    if (is_field(t, position)) return position;
    return static_cast<uint16_t>(GetFieldPos(t, name));
}

// Position 0 asks for the field by name.
uint16_t position_or_lookup(const TableInfo *t, const char *name, uint16_t position) {
    return position ? position : static_cast<uint16_t>(GetFieldPos(t, name));
}

// The field's type slot, upper-cased, into out (21 bytes) when out is given.
void copy_type(const TableInfo *t, uint16_t position, char *out) {
    if (out) qrt::name_to_slot(qrt::field_type(t, position), out, true);
}

// A field write on a sorted table moves the record to its sorted place.
int32_t set_field_sorted(TableInfo *t, const char *name, uint16_t field, uint16_t recno,
                         const void *value, int32_t length) {
    if (!has_record(t, recno)) return TB_ERR_RECNO;
    uint16_t position = position_or_name(t, name, field);
    if (position == 0) return TB_ERR_NOT_FOUND;
    // The value buffer is read for the field's size: the caller must say so.
    if (low16(length) != field_size(t, position) || !value) return TB_ERR_SIZE;
    qrt::Scratch<uint8_t> original(t->recordSize), changed(t->recordSize);
    if (!original || !changed) return TB_ERR_NO_MEMORY;
    int32_t read = TbGetRecord(t, recno, original.get(), t->recordSize);
    if (read != TB_OK) return read;
    std::memcpy(changed.get(), original.get(), t->recordSize);
    std::memcpy(changed.get() + field_offset(t, position), value, field_size(t, position));
    return qrt::move_to_sorted_place(t, recno, original.get(), changed.get(), true);
}

int32_t copy_by_name(const TableInfo *t, const char *name, void *record, void *value, char *type,
                     int32_t length, int32_t direction) {
    uint16_t position = t ? static_cast<uint16_t>(GetFieldPos(t, name)) : 0;
    if (position == 0) return TB_ERR_NOT_FOUND;
    if (type) std::memcpy(type, qrt::field_type(t, position), TB_NAME_SLOT);
    return BufFieldByPos(t, position, record, value, type, length, direction);
}

}  // namespace

extern "C" {

// ---- Raw field access ---------------------------------------------------------

int32_t TbGetField(TableInfo *t, int32_t recno, int32_t field, void *buffer, int32_t length) {
    uint16_t position = low16(field), number = low16(recno);
    if (!is_field(t, position) || number == 0) return TB_ERR_BAD_FIELD;
    if (number > t->recordCount) return TB_ERR_RECNO;
    uint16_t size = field_size(t, position);
    if (low16(length) != size || !buffer) return TB_ERR_SIZE;
    const void *at = TbGetFieldAddress(t, number, position);
    if (!at) return TB_ERR_RECNO;
    QRTMemoryRead(at, 0, buffer, size);
    return TB_OK;
}

// A field write never moves the record, even in a sorted table.
int32_t TbSetField(TableInfo *t, int32_t recno, int32_t field, const void *buffer, int32_t length) {
    uint16_t position = low16(field), number = low16(recno);
    if (!is_field(t, position)) return TB_ERR_BAD_FIELD;
    if (!has_record(t, number)) return TB_ERR_RECNO;
    uint16_t size = field_size(t, position);
    if (low16(length) != size || !buffer) return TB_ERR_SIZE;
    void *at = TbGetFieldAddress(t, number, position);
    if (!at) return TB_ERR_RECNO;
    QRTMemoryWrite(at, 0, buffer, size);
    qrt::mark_changed(t);
    return TB_OK;
}

// ---- By position or name ----------------------------------------------------------

int32_t GetFieldStaticMem(TableInfo *t, const char *name, int32_t field, int32_t recno,
                          void *buffer, int32_t length) {
    if (!t || !has_record(t, low16(recno))) return TB_ERR_NOT_FOUND;
    uint16_t position = position_or_name(t, name, low16(field));
    if (position == 0) return TB_ERR_NOT_FOUND;
    return TbGetField(t, recno, position, buffer, length);
}

int32_t SetFieldStaticMem(TableInfo *t, const char *name, int32_t field, int32_t recno,
                          const void *buffer, int32_t length) {
    if (!t || !has_record(t, low16(recno))) return TB_ERR_NOT_FOUND;
    uint16_t position = position_or_name(t, name, low16(field));
    if (position == 0) return TB_ERR_NOT_FOUND;
    return TbSetField(t, recno, position, buffer, length);
}

int32_t GetField(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, void *buffer, int32_t length) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    return GetFieldStaticMem(t, name, field, recno, buffer, length);
}

int32_t SetField(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, const void *value, int32_t length) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (is_sorted(t)) return set_field_sorted(t, name, low16(field), low16(recno), value, length);
    return SetFieldStaticMem(t, name, field, recno, value, length);
}

// ---- Names, types and sizes ----------------------------------------------------------

// Both sides are compared as slots: length-prefixed, upper case, at most 19
// characters (a longer name finds the field whose stored name it begins with,
// as the slot kept only that much of it).
int32_t GetFieldPos(const TableInfo *t, const char *name) {
    if (!t || !name) return 0;
    TbName wanted;
    qrt::name_to_slot(name, wanted, true);
    if (wanted[0] == 0) return 0;
    for (uint16_t i = 1; i <= t->fieldCount; ++i) {
        TbName stored;
        qrt::name_to_slot(t->fieldNames[i - 1], stored, true);
        if (std::memcmp(stored, wanted, TB_NAME_SLOT) == 0) return i;
    }
    return 0;
}

int32_t GetFldPos(const TableInfo *t, const char *name) { return name ? GetFieldPos(t, name) : 0; }

int32_t GetFldName(const TableInfo *t, int32_t field, char *name) {
    uint16_t position = low16(field);
    if (!is_field(t, position) || !name) return TB_ERR_NOT_FOUND;
    std::memcpy(name, t->fieldNames[position - 1], TB_NAME_SLOT);
    return TB_OK;
}

// Callers cannot tell "not found" (2) from a 2-byte field: they check the
// field first.
int32_t GetType(const TableInfo *t, const char *name, int32_t field, char *type) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t position = position_or_lookup(t, name, low16(field));
    if (!is_field(t, position)) return TB_ERR_NOT_FOUND;
    copy_type(t, position, type);
    return field_size(t, position);
}

int32_t GetVarType(const TableInfo *t, const char *name, int32_t field, char *type) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t position = position_or_lookup(t, name, low16(field));
    if (!is_field(t, position)) return TB_ERR_NOT_FOUND;
    if (field_size(t, position) > 0) copy_type(t, position, type);
    return field_size(t, position);
}

uint16_t GetDataType(int32_t client, const char *table, const char *name, int32_t field,
                     char *type) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return 0;
    uint16_t position = position_or_lookup(t, name, low16(field));
    if (!is_field(t, position)) return 0;
    copy_type(t, position, type);
    return field_size(t, position);
}

// ---- Record images ---------------------------------------------------------------------

// Direction 1 copies the field out of the record image into value, 0 copies
// value into the field of the record image; any other copies nothing.
int32_t BufFieldByPos(const TableInfo *t, int32_t field, void *record, void *value, const char *,
                      int32_t length, int32_t direction) {
    uint16_t position = low16(field);
    if (!is_field(t, position) || !record || !value) return TB_ERR_NOT_FOUND;
    uint16_t size = field_size(t, position);
    if (size == 0 || low16(length) != size) return TB_ERR_NOT_FOUND;
    uint8_t *at = static_cast<uint8_t *>(record) + field_offset(t, position);
    if (direction == 1) std::memmove(value, at, size);
    if (direction == 0) std::memmove(at, value, size);
    return TB_OK;
}

// Sounds the default system beep whenever it fails.
int32_t BufField(const TableInfo *t, const char *name, void *record, void *value, char *type,
                 int32_t length, int32_t direction) {
    int32_t result = copy_by_name(t, name, record, value, type, length, direction);
    if (result != TB_OK) platform::beep();
    return result;
}

int32_t BufFieldNP(const TableInfo *t, const char *name, int32_t field, void *record, void *value,
                   char *type, int32_t length, int32_t direction) {
    if (is_field(t, low16(field)))
        return BufFieldByPos(t, field, record, value, type, length, direction);
    return BufField(t, name, record, value, type, length, direction);
}

// ---- Sort flags ---------------------------------------------------------------------------

// Records the order only; the records stay where they are.
int32_t TbSetSortFlags(TableInfo *t, int32_t order, int32_t keys) {
    if (!t) return TB_ERR_NOT_FOUND;
    t->sortOrder = static_cast<uint16_t>(order & 0xFF);
    t->keyFieldCount = low16(keys);
    return TB_OK;
}

int32_t SetSortFlags(int32_t client, const char *table, int32_t order, int32_t keys) {
    return TbSetSortFlags(GetTableInfo(client, table), order, keys);
}

}  // extern "C"
