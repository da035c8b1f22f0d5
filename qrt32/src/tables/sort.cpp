// Sorting a table in place on its leading fields with a heap sort.
//
// The heap sort runs over record numbers: the same comparisons and the same
// exchanges as a sort that moves whole records, so the same final order for
// equal keys, but each step moves two bytes instead of a record.  Its
// comparisons are answered from each record's rank (records with equal keys
// share one), worked out beforehand by one quick sort of the record numbers:
// the answers are the same as comparing the records, without touching them
// again.  Ranks need a total order: keys of length-prefixed text, whose
// percent rule is none, are compared record against record instead.  When
// no two keys are equal the sorted order is the only one, and the ranks give
// it without the heap sort.  The records are put into the final order once
// at the end.
#include "src/tables/compare.h"
#include "src/engine/engine.h"

#include <cstring>
#include <algorithm>
#include <utility>

namespace {

bool is_disk(const TableInfo *t) { return (t->flags & TB_DISK) != 0; }

// Precedence: for ascending order a precedes b when a sorts before b; for
// descending order when it sorts after; for any other order never.
bool precedes_by(int32_t order, int32_t d) {
    if (order == TB_SORT_ASC) return d < 0;
    if (order == TB_SORT_DESC) return d > 0;
    return false;
}

// Precedence answered from the records' ranks.
class RankPrecedence {
public:
    RankPrecedence(const uint32_t *rank, int32_t order) : rank_(rank), order_(order) {}
    bool operator()(uint16_t a, uint16_t b) const {
        int32_t d = rank_[a] < rank_[b] ? -1 : (rank_[a] > rank_[b] ? 1 : 0);
        return precedes_by(order_, d);
    }

private:
    const uint32_t *rank_;
    int32_t order_;
};

// Precedence answered by comparing the records themselves, for keys whose
// comparison is no total order and so cannot be ranked.
class RecordPrecedence {
public:
    RecordPrecedence(TableInfo *t, int32_t k, int32_t order) : t_(t), plan_(t, k), order_(order) {}
    bool operator()(uint16_t a, uint16_t b) const {
        return precedes_by(order_, plan_.compare(record(a), record(b)));
    }

private:
    const uint8_t *record(uint16_t i) const { return t_->data + (i - 1u) * t_->recordSize; }
    TableInfo *t_;
    qrt::KeyPlan plan_;
    int32_t order_;
};

// The first eight bytes of a text field up to its end, as a number that
// orders like the text: most orderings are decided without the records.
uint64_t text_prefix(const uint8_t *text, int32_t size) {
    uint64_t prefix = 0;
    int32_t i = 0;
    for (; i < 8 && i < size && text[i]; ++i) prefix = (prefix << 8) | text[i];
    // An empty text orders first; a shift by the whole width is undefined.
    return i == 0 ? 0 : prefix << (8 * (8 - i));
}

// The first eight bytes of a packed key, NULs and all, zero-padded: orders
// like the keys compared byte by byte.
uint64_t bytes_prefix(const uint8_t *key, uint32_t length) {
    uint64_t prefix = 0;
    for (uint32_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < length ? key[i] : 0);
    return prefix;
}

struct Ranked {
    uint64_t prefix;
    uint16_t record;
};

// Gives every record of `order` (sorted) its rank: records that compare
// equal share one.  Answers the number of distinct ranks.
template <typename Item, typename Compare>
uint32_t hand_out_ranks(const Item *order, uint32_t n, uint32_t *rank, const Compare &compare) {
    uint32_t current = 0;
    rank[order[0].record] = 0;
    for (uint32_t i = 1; i < n; ++i) {
        if (compare(order[i - 1], order[i]) != 0) ++current;
        rank[order[i].record] = current;
    }
    return current + 1;
}

// rank[i] for every record i: its place among the distinct keys, ascending.
// Keys of fields of every kind: the records are compared field by field.
// Answers the number of distinct ranks, 0 when out of memory.
uint32_t rank_records_by_fields(TableInfo *t, const qrt::KeyPlan &plan, uint32_t *rank, uint32_t n) {
    qrt::Scratch<Ranked> order(n);
    if (!order) return 0;
    const size_t size = t->recordSize;
    auto record = [&](uint16_t i) { return t->data + (i - 1u) * size; };
    bool text_key = t->fieldCount >= 1 &&
                    (qrt::type_kind(t->fieldTypes[0]) == qrt::TypeKind::CString ||
                     qrt::type_kind(t->fieldTypes[0]) == qrt::TypeKind::BuffByte);
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t r = static_cast<uint16_t>(i + 1);
        order[i] = {text_key ? text_prefix(record(r) + t->fieldOffsets[0], t->fieldSizes[0]) : 0, r};
    }
    auto compare = [&](const Ranked &a, const Ranked &b) -> int32_t {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        return plan.compare(record(a.record), record(b.record));
    };
    std::sort(order.get(), order.get() + n,
              [&](const Ranked &a, const Ranked &b) { return compare(a, b) < 0; });
    return hand_out_ranks(order.get(), n, rank, compare);
}

struct TextRanked {
    // The key's first sixteen bytes, as two numbers that order like them:
    // file names and the like mostly differ within them, so that most
    // orderings are decided without reaching the key texts, which lie
    // scattered over a buffer of the whole table's size.
    uint64_t prefix;
    uint64_t next_prefix;
    const uint8_t *key;
    uint32_t length;
    uint16_t record;
};

// The same for keys of NUL-ended text only: each record's key texts are
// copied once, in one pass over the records, packed, and compared byte by
// byte, which asks the same question as comparing the fields in turn without
// reaching into the records (scattered over the whole table) again.
uint32_t rank_records_by_text(TableInfo *t, const qrt::KeyPlan &plan, uint32_t *rank, uint32_t n) {
    const size_t size = t->recordSize;
    auto record = [&](uint32_t i) { return t->data + (i - 1u) * size; };
    // Room for the longest keys; only the pages the keys fill are touched.
    qrt::Scratch<uint8_t> keys(static_cast<size_t>(n) * plan.text_key_bound() + 1);
    qrt::Scratch<TextRanked> order(n);
    if (!keys || !order) return 0;
    uint8_t *at = keys.get();
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t length = static_cast<uint32_t>(plan.text_key(record(i), at));
        const uint64_t next_prefix = length > 8 ? bytes_prefix(at + 8, length - 8) : 0;
        order[i - 1] = {bytes_prefix(at, length), next_prefix, at, length, static_cast<uint16_t>(i)};
        at += length;
    }
    auto compare = [](const TextRanked &a, const TextRanked &b) -> int32_t {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        if (a.next_prefix != b.next_prefix) return a.next_prefix < b.next_prefix ? -1 : 1;
        int d = std::memcmp(a.key, b.key, a.length < b.length ? a.length : b.length);
        if (d != 0) return d;
        return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
    };
    std::sort(order.get(), order.get() + n,
              [&](const TextRanked &a, const TextRanked &b) { return compare(a, b) < 0; });
    return hand_out_ranks(order.get(), n, rank, compare);
}

// heap[1..n] holds record numbers; sift down from s within 1..m.
template <typename Precedence>
void sift_down(uint16_t *heap, uint32_t s, uint32_t m, const Precedence &precedes) {
    uint16_t aside = heap[s];
    while (s <= m / 2) {
        uint32_t c = 2 * s;
        if (c < m && precedes(heap[c], heap[c + 1])) ++c;
        if (!precedes(aside, heap[c])) break;
        heap[s] = heap[c];
        s = c;
    }
    heap[s] = aside;
}

template <typename Precedence>
void heap_sort(uint16_t *heap, uint32_t n, const Precedence &precedes) {
    for (uint32_t s = n / 2; s >= 1; --s) sift_down(heap, s, n, precedes);
    for (uint32_t e = n; e >= 2; --e) {
        std::swap(heap[1], heap[e]);
        sift_down(heap, 1, e - 1, precedes);
    }
}

// With no two keys equal there is one sorted order, the heap sort's too:
// every record goes straight to the place its rank gives it.
void place_by_rank(uint16_t *heap, uint32_t n, const uint32_t *rank, int32_t order) {
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t place = order == TB_SORT_ASC ? rank[i] + 1 : n - rank[i];
        heap[place] = static_cast<uint16_t>(i);
    }
}

// Rewrites the records in the order heap[1..n] names, in place: each cycle
// of the permutation is followed once with one record held aside.  `heap` is
// used up (its entries are cleared as their records arrive).
int32_t apply_order(TableInfo *t, uint16_t *heap, uint32_t n) {
    const size_t size = t->recordSize;
    qrt::Scratch<uint8_t> aside(size ? size : 1);
    if (!aside) return TB_ERR_NO_MEMORY;
    auto slot = [&](uint32_t i) { return t->data + (i - 1) * size; };
    for (uint32_t start = 1; start <= n; ++start) {
        if (heap[start] == 0 || heap[start] == start) continue;
        std::memcpy(aside.get(), slot(start), size);
        uint32_t at = start;
        while (heap[at] != start) {
            uint32_t from = heap[at];
            std::memcpy(slot(at), slot(from), size);
            heap[at] = 0;
            at = from;
        }
        std::memcpy(slot(at), aside.get(), size);
        heap[at] = 0;
    }
    t->currentRecord = 1;  // the last write of the sort is to record 1
    qrt::mark_changed(t);
    return TB_OK;
}

// A table without storage of its own: every record access fails, and each
// failure is shown, as a sort through record reads and writes would.
int32_t sort_unreadable(TableInfo *t, uint32_t n) {
    qrt::Scratch<uint8_t> record(t->recordSize ? t->recordSize : 1);
    if (!record) return TB_ERR_NO_MEMORY;
    int32_t result = TB_OK;
    for (uint32_t s = n / 2; s >= 1; --s)
        if (TbGetRecord(t, static_cast<int32_t>(s), record.get(), t->recordSize) != TB_OK)
            platform::error_box("Err Get 8");
    for (uint32_t e = n; e >= 2; --e) {
        if (TbGetRecord(t, 1, record.get(), t->recordSize) != TB_OK) platform::error_box("Err Get 8");
        result = TbSetRecord(t, static_cast<int32_t>(e), record.get(), t->recordSize);
        if (result != TB_OK) platform::error_box("Err Set 9");
    }
    return result;
}

}  // namespace

extern "C" {

int32_t SortRecords(TableInfo *t, int32_t k, int32_t order, const void *a, const void *b) {
    if (!t || (order != TB_SORT_ASC && order != TB_SORT_DESC)) return 0;
    int32_t d = CmpRecords(t, k, a, b, 0);
    return (order == TB_SORT_ASC ? d < 0 : d > 0) ? 1 : 0;
}

int32_t SortStaticTable(int32_t, TableInfo *t, int32_t order, int32_t k) {
    if (!t) return TB_OK;
    uint32_t n = t->recordCount;
    if (n < 2) return TB_OK;
    if (is_disk(t) || !t->data) return sort_unreadable(t, n);
    qrt::Scratch<uint16_t> heap(n + 1);
    if (!heap) return TB_ERR_NO_MEMORY;
    for (uint32_t i = 1; i <= n; ++i) heap[i] = static_cast<uint16_t>(i);
    qrt::KeyPlan plan(t, k);
    if (plan.is_total_order()) {
        qrt::Scratch<uint32_t> rank(n + 1);
        if (!rank) return TB_ERR_NO_MEMORY;
        uint32_t distinct = plan.is_all_text() ? rank_records_by_text(t, plan, rank.get(), n)
                                               : rank_records_by_fields(t, plan, rank.get(), n);
        if (distinct == 0) return TB_ERR_NO_MEMORY;
        if (distinct == n && (order == TB_SORT_ASC || order == TB_SORT_DESC)) {
            place_by_rank(heap.get(), n, rank.get(), order);
        } else {
            heap_sort(heap.get(), n, RankPrecedence(rank.get(), order));
        }
    } else {
        heap_sort(heap.get(), n, RecordPrecedence(t, k, order));
    }
    return apply_order(t, heap.get(), n);
}

int32_t SortDynamicTable(int32_t ignored, TableInfo *t, int32_t order, int32_t k) {
    return SortStaticTable(ignored, t, order, k);
}

int32_t TbSortTable(TableInfo *t, int32_t order, int32_t k) {
    if (!t) return -1;
    if ((t->sortOrder & 0xFF) == (order & 0xFF) && (t->keyFieldCount & 0xFF) == (k & 0xFF))
        return TB_OK;
    t->sortOrder = TB_SORT_NONE;
    int32_t result = SortStaticTable(0, t, order, k);
    t->sortOrder = static_cast<uint16_t>(order & 0xFFFF);
    t->keyFieldCount = static_cast<uint16_t>(k & 0xFFFF);
    return result;
}

int32_t SortTable(int32_t client, const char *table, int32_t order, int32_t k) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return -1;
    return TbSortTable(t, order, k);
}

}  // extern "C"
