// Searching by key: binary searches on sorted tables and the walk back to the
// first of a run of equal records.
#include "src/tables/compare.h"
#include "src/engine/engine.h"
#include "src/tables/types.h"

#include <cstring>

namespace {

struct Probe {
    bool found;
    uint16_t mid;  // the record found, or the last one compared
    uint16_t lo;   // the last record that precedes the key (1 when none)
};

bool has_order(const TableInfo *t) {
    return t->sortOrder == TB_SORT_ASC || t->sortOrder == TB_SORT_DESC;
}

// Binary search on the first k fields; the key is on the left of every
// comparison.  The table must have records, their storage and a sort order.
Probe binary_search(TableInfo *t, int32_t k, const void *key) {
    uint32_t lo = 1, hi = static_cast<uint32_t>(t->recordCount) + 1, step = hi, mid = lo;
    bool found = false;
    bool ascending = t->sortOrder == TB_SORT_ASC;
    qrt::KeyPlan plan(t, k);
    const uint8_t *image = static_cast<const uint8_t *>(key);
    while (!found && step > 0) {
        step = (hi - lo) / 2;
        mid = lo + step;
        int32_t d = plan.compare(image, t->data + (mid - 1) * t->recordSize);
        if (d == 0) {
            found = true;
        } else if ((d < 0) == ascending) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return {found, static_cast<uint16_t>(mid), static_cast<uint16_t>(lo)};
}

void set_out(uint16_t *recno, uint16_t value) {
    if (recno) *recno = value;
}

// The answer of a key search: the found record goes into the caller's key
// buffer and its number into *recno; 0 found, 2 not.
int32_t key_answer(TableInfo *t, uint16_t found, void *key, uint16_t *recno) {
    set_out(recno, found);
    if (!found) return TB_ERR_NOT_FOUND;
    TbGetRecord(t, found, key, t->recordSize);
    return TB_OK;
}

uint16_t sequential_find(TableInfo *t, int32_t k, const void *key) {
    if (!t->data) return 0;
    qrt::KeyPlan plan(t, k);
    for (uint32_t i = 1; i <= t->recordCount; ++i)
        if (plan.compare(static_cast<const uint8_t *>(key), t->data + (i - 1) * t->recordSize) == 0)
            return static_cast<uint16_t>(i);
    return 0;
}

// 1-based position of the named field, or 0.
uint16_t field_position(const TableInfo *t, const char *name) {
    TbName wanted;
    qrt::name_to_slot(name, wanted, true);
    for (uint16_t i = 0; i < t->fieldCount; ++i)
        if (std::memcmp(t->fieldNames[i], wanted, static_cast<size_t>(wanted[0]) + 1) == 0)
            return static_cast<uint16_t>(i + 1);
    return 0;
}

}  // namespace

extern "C" {

int32_t _sqSearchRef(TableInfo *t, int32_t k, const void *key) {
    if (!t || !key) return 0;
    return sequential_find(t, k, key);
}

int32_t _sqSearchKey(TableInfo *t, int32_t k, void *key, uint16_t *recno) {
    return key_answer(t, static_cast<uint16_t>(_sqSearchRef(t, k, key)), key, recno);
}

int32_t _stSearchRef(TableInfo *t, int32_t k, const void *key) {
    // A released table keeps its record count, but has no records to look at.
    if (!t || !key || !has_order(t) || t->recordCount == 0 || !t->data) return 0;
    Probe probe = binary_search(t, k, key);
    return probe.found ? probe.mid : 0;
}

int32_t _stSearchKey(TableInfo *t, int32_t k, void *key, uint16_t *recno) {
    return key_answer(t, static_cast<uint16_t>(_stSearchRef(t, k, key)), key, recno);
}

int32_t _SearchFirst(TableInfo *t, int32_t k, void *key, uint16_t *recno) {
    if (!t || !key || !recno) return TB_OK;
    uint16_t start = *recno;
    _SearchFirstRef(t, k, key, recno);
    if (*recno != start) return TbGetRecord(t, *recno, key, t->recordSize);
    return TB_OK;
}

int32_t TbSearchRef(TableInfo *t, int32_t k, const void *key) {
    if (!t || !key || t->recordCount == 0) return 0;
    if (t->sortOrder == TB_SORT_NONE) return _sqSearchRef(t, k, key);
    uint16_t found = static_cast<uint16_t>(_stSearchRef(t, k, key));
    if (found) _SearchFirstRef(t, k, key, &found);
    return found;
}

int32_t TbSearchKey(TableInfo *t, int32_t k, void *key, uint16_t *recno) {
    set_out(recno, 0);
    if (!t || !key || t->recordCount == 0) return TB_ERR_NOT_FOUND;
    if (t->sortOrder == TB_SORT_NONE) return _sqSearchKey(t, k, key, recno);
    uint16_t found = static_cast<uint16_t>(_stSearchRef(t, k, key));
    // With a full key, keys are taken to be unique.
    bool full_key = (k & 0xFFFF) >= t->keyFieldCount && t->keyFieldCount != 0;
    if (found && !full_key) _SearchFirstRef(t, k, key, &found);
    return key_answer(t, found, key, recno);
}

int32_t SearchKey(int32_t client, const char *table, int32_t k, void *key, uint16_t *recno) {
    set_out(recno, 0);
    TableInfo *t = GetTableInfo(client, table);
    if (!t || t->recordCount == 0) return TB_ERR_NOT_FOUND;
    return TbSearchKey(t, k, key, recno);
}

int32_t _sqSearchRecord(int32_t client, const char *table, const char *field, const void *value,
                        int32_t, uint16_t *recno) {
    set_out(recno, 0);
    TableInfo *t = GetTableInfo(client, table);
    if (!t || !value) return TB_ERR_NOT_FOUND;
    uint16_t position = field_position(t, field);
    if (!position) return TB_ERR_NOT_FOUND;
    int32_t offset = t->fieldOffsets[position - 1];
    for (uint32_t i = 1; i <= t->recordCount; ++i) {
        const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, static_cast<int32_t>(i)));
        if (tMemCmp(value, record + offset, t->fieldTypes[position - 1], t->fieldSizes[position - 1]) == 0) {
            set_out(recno, static_cast<uint16_t>(i));
            return TB_OK;
        }
    }
    return TB_ERR_NOT_FOUND;
}

int32_t SearchRecord(int32_t client, const char *table, const char *field, const void *value,
                     int32_t ignored, uint16_t *recno) {
    return _sqSearchRecord(client, table, field, value, ignored, recno);
}

int32_t _stSearchInsPos(TableInfo *t, int32_t k, const void *record) {
    if (!t) return 0;
    // Without a sort order there is no place to find: a position past the
    // end that no insertion uses.
    if (!has_order(t)) return t->recordCount + 2;
    if (t->recordCount == 0 || !t->data || !record) return 1;
    Probe probe = binary_search(t, k, record);
    return probe.found ? probe.mid : probe.lo;
}

int32_t _SearchFirstRef(TableInfo *t, int32_t k, const void *key, uint16_t *recno) {
    if (!t || !recno) return 0;
    uint16_t p = *recno;
    if (p > t->recordCount || !t->data) return p;
    qrt::KeyPlan plan(t, k);
    const uint8_t *image = static_cast<const uint8_t *>(key);
    while (p >= 2 && plan.compare(image, t->data + (p - 2u) * t->recordSize) == 0) --p;
    *recno = p;
    return p;
}

}  // extern "C"
