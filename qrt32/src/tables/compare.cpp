// Value and record comparison, and the binary searches sorted insertion uses.
#include "src/tables/field_bytes.h"
#include "src/tables/compare.h"
#include "src/engine/engine.h"
#include "src/tables/types.h"

#include <cmath>
#include <cstring>

namespace {

using qrt::load;

// Orders field values and whole records by sign: negative, zero or positive. A KeyPlan reads the
// kinds, offsets and sizes of the key fields once, then compares record images field by field
// through compare_value. Insertion and search go through compare_with_record, which puts the given
// key on the left and the stored record on the right. That side matters, because a final percent
// sign is a wildcard only on the right.
template <typename T>
int32_t three_way(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Reals in a total order: a NaN comes after every number and equals every
// other NaN, so that sorting, binary search and sorted insertion agree on
// where it stands.
template <typename T>
int32_t three_way_real(T a, T b) {
    bool a_nan = std::isnan(a), b_nan = std::isnan(b);
    if (a_nan || b_nan) return a_nan == b_nan ? 0 : (a_nan ? 1 : -1);
    return three_way(a, b);
}

// Stops at a NUL or after size bytes, so a field filled completely needs no terminator.
int32_t compare_cstrings(const void *a, const void *b, int32_t size) {
    if (size <= 0) return 0;
    int d = std::strncmp(static_cast<const char *>(a), static_cast<const char *>(b),
                         static_cast<size_t>(size));
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Uses the low 16 bits of k and never more fields than the table has. With 0 keys any two records
// compare equal.
uint16_t clamp_keys(const TableInfo *t, int32_t k) {
    int32_t keys = k & 0xFFFF;
    return static_cast<uint16_t>(keys > t->fieldCount ? t->fieldCount : keys);
}

}  // namespace

namespace qrt {

int32_t compare_counted(const uint8_t *l, const uint8_t *r, int32_t held) {
    // A length byte above what the field holds counts only what it holds.
    int32_t ll = l[0] < held ? l[0] : held, lr = r[0] < held ? r[0] : held;
    int32_t prefix = ll < lr ? ll : lr;
    // A final percent sign on the right matches any character.
    if (lr > 0 && r[lr] == '%') prefix = (lr - 1 < ll) ? lr - 1 : ll;
    // Against AB% on the right, ABC compares two characters and answers 0, AB answers -1 for being
    // shorter and ABCD answers 1: the sign stands for exactly one character.
    for (int32_t i = 1; i <= prefix; ++i)
        if (l[i] != r[i]) return static_cast<int32_t>(l[i]) - static_cast<int32_t>(r[i]);
    if (lr > ll) return -1;
    if (lr < ll) return 1;
    return 0;
}

int32_t compare_value(TypeKind kind, const void *a, const void *b, int32_t size) {
    switch (kind) {
    case TypeKind::String:
    case TypeKind::PString:
        // The length byte takes one byte of the field, so at most size - 1 characters count.
        return size > 0 ? compare_counted(static_cast<const uint8_t *>(a),
                                          static_cast<const uint8_t *>(b), size - 1)
                        : 0;
    case TypeKind::CString:
    case TypeKind::BuffByte: return compare_cstrings(a, b, size);
    case TypeKind::Float:
    case TypeKind::Real6:  // its first four bytes, read as a float
        return three_way_real(load<float>(a), load<float>(b));
    case TypeKind::Double: return three_way_real(load<double>(a), load<double>(b));
    // Compared rather than subtracted, since the difference of two 32-bit values can overflow; the
    // narrower kinds below cannot.
    case TypeKind::Long: return three_way(load<int32_t>(a), load<int32_t>(b));
    case TypeKind::Short: return load<int16_t>(a) - load<int16_t>(b);
    case TypeKind::Int16:
    // Both kinds are read as unsigned, so the bytes of -1 rank as 65535, above every other value.
    case TypeKind::Word: return load<uint16_t>(a) - load<uint16_t>(b);
    case TypeKind::Byte: return load<uint8_t>(a) - load<uint8_t>(b);
    case TypeKind::Char: return load<int8_t>(a) - load<int8_t>(b);
    case TypeKind::Byte224:
    // These kinds have no order: they compare equal and leave the decision to the next key field.
    case TypeKind::Unknown: break;
    }
    return 0;
}

KeyPlan::KeyPlan(const TableInfo *t, int32_t k) : fields_(inline_), count_(clamp_keys(t, k)) {
    // Short keys use the array inside the object and need no allocation.
    if (count_ > kInline) {
        fields_ = static_cast<Field *>(alloc_zeroed(sizeof(Field) * count_));
        if (!fields_) {
            fields_ = inline_;
            count_ = kInline;  // out of memory: compare what fits
        }
    }
    for (uint16_t i = 0; i < count_; ++i)
        fields_[i] = {type_kind(t->fieldTypes[i]), t->fieldOffsets[i], t->fieldSizes[i]};
}

KeyPlan::~KeyPlan() {
    if (fields_ != inline_) release(fields_);
}

// The first field that differs decides, so later fields matter only among equals.
int32_t KeyPlan::compare(const uint8_t *a, const uint8_t *b) const {
    for (uint16_t i = 0; i < count_; ++i) {
        const Field &f = fields_[i];
        int32_t d = compare_value(f.kind, a + f.offset, b + f.offset, f.size);
        if (d != 0) return d;
    }
    return 0;
}

bool KeyPlan::is_all_text() const {
    for (uint16_t i = 0; i < count_; ++i)
        if (fields_[i].kind != TypeKind::CString && fields_[i].kind != TypeKind::BuffByte) return false;
    return true;
}

// An upper limit for text_key: the full size of each key field plus its NUL.
size_t KeyPlan::text_key_bound() const {
    size_t bound = 0;
    for (uint16_t i = 0; i < count_; ++i) bound += static_cast<size_t>(fields_[i].size > 0 ? fields_[i].size : 0) + 1;
    return bound;
}

// Joins the key fields into one byte string that orders like compare when is_all_text holds.
// Fields AB and C become AB, NUL, C, NUL: 5 bytes. The NUL ranks below any character, so AB still
// precedes ABC whatever follows. The buffer must hold text_key_bound bytes.
size_t KeyPlan::text_key(const uint8_t *record, uint8_t *out) const {
    uint8_t *at = out;
    for (uint16_t i = 0; i < count_; ++i) {
        const Field &f = fields_[i];
        const char *text = reinterpret_cast<const char *>(record + f.offset);
        size_t length = f.size > 0 ? strnlen(text, static_cast<size_t>(f.size)) : 0;
        std::memcpy(at, text, length);
        at += length;
        *at++ = 0;
    }
    return static_cast<size_t>(at - out);
}

// Counted strings are ruled out by the wildcard: ABC against AB% gives 0, but AB% against ABC
// gives 37 - 67 = -30.
bool KeyPlan::is_total_order() const {
    for (uint16_t i = 0; i < count_; ++i)
        if (fields_[i].kind == TypeKind::String || fields_[i].kind == TypeKind::PString) return false;
    return true;
}

// The key must be laid out as a full record, since the same offsets apply to both sides. A missing
// record answers 0, just like a match, so the record number must be valid.
int32_t compare_with_record(TableInfo *t, int32_t k, const void *key, uint16_t recno) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record) return 0;
    return KeyPlan(t, k).compare(static_cast<const uint8_t *>(key), record);
}

// Strict in both directions: an equal record answers false, as does a table without a sort order.
bool sorts_before(TableInfo *t, const void *image, uint16_t recno) {
    int32_t d = compare_with_record(t, t->keyFieldCount, image, recno);
    return t->sortOrder == TB_SORT_ASC ? d < 0 : (t->sortOrder == TB_SORT_DESC ? d > 0 : false);
}

}  // namespace qrt

extern "C" {

int32_t sstrcmp(const char *left, const char *right) {
    // 255 is the most a length byte can state, so neither length is cut.
    return qrt::compare_counted(reinterpret_cast<const uint8_t *>(left),
                                reinterpret_cast<const uint8_t *>(right), 255);
}

int32_t tMemCmp(const void *a, const void *b, const char *type, int32_t size) {
    return qrt::compare_value(qrt::type_kind(type), a, b, size);
}

int32_t CmpRecords(TableInfo *t, int32_t k, const void *a, const void *b, int32_t) {
    return qrt::KeyPlan(t, k).compare(static_cast<const uint8_t *>(a), static_cast<const uint8_t *>(b));
}

int32_t TbCmpRecords(TableInfo *t, int32_t k, const void *a, const void *b, int32_t op) {
    // Without a table there are no fields to compare, and the answer is -1.
    if (!t) return -1;
    return CmpRecords(t, k, a, b, op);
}

int32_t CmpNbRecords(TableInfo *t, int32_t k, const void *image, int32_t recno, int32_t) {
    return qrt::compare_with_record(t, k, image, static_cast<uint16_t>(recno & 0xFFFF));
}

}  // extern "C"
