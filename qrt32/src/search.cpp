// Searching by key: binary searches on sorted tables and the walk back to the
// first of a run of equal records.
#include "compare.h"
#include "engine.h"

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
// comparison.  The table must have records and a sort order.
Probe binary_search(TableInfo *t, int32_t k, const void *key) {
    uint32_t lo = 1, hi = static_cast<uint32_t>(t->recordCount) + 1, step = hi, mid = lo;
    bool found = false;
    bool ascending = t->sortOrder == TB_SORT_ASC;
    while (!found && step > 0) {
        step = (hi - lo) / 2;
        mid = lo + step;
        int32_t d = qrt::compare_with_record(t, k, key, static_cast<uint16_t>(mid));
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

}  // namespace

extern "C" {

int32_t _stSearchInsPos(TableInfo *t, int32_t k, const void *record) {
    if (!t) return 0;
    // Without a sort order there is no place to find: a position past the
    // end that no insertion uses.
    if (!has_order(t)) return t->recordCount + 2;
    if (t->recordCount == 0) return 1;
    Probe probe = binary_search(t, k, record);
    return probe.found ? probe.mid : probe.lo;
}

int32_t _SearchFirstRef(TableInfo *t, int32_t k, const void *key, uint16_t *recno) {
    if (!t || !recno) return 0;
    uint16_t p = *recno;
    while (p >= 2 && qrt::compare_with_record(t, k, key, static_cast<uint16_t>(p - 1)) == 0) --p;
    *recno = p;
    return p;
}

}  // extern "C"
