// Record comparison on key fields, shared by storage, sorting and searching.
#ifndef QRT_COMPARE_H
#define QRT_COMPARE_H

#include "qrt32.h"
#include "src/tables/types.h"

namespace qrt {

// Length-prefixed texts compared as sstrcmp does, each counting at most
// `held` characters after its length byte.
int32_t compare_counted(const uint8_t *left, const uint8_t *right, int32_t held);

// One field image compared with another by the field's kind; size bounds text.
int32_t compare_value(TypeKind kind, const void *a, const void *b, int32_t size);

// The first k fields of a table, resolved once, for comparing many records.
class KeyPlan {
public:
    KeyPlan(const TableInfo *t, int32_t k);
    ~KeyPlan();
    KeyPlan(const KeyPlan &) = delete;
    KeyPlan &operator=(const KeyPlan &) = delete;
    // Negative when a comes first, 0 when equal, positive when a comes after.
    int32_t compare(const uint8_t *a, const uint8_t *b) const;
    // False when a key field is length-prefixed text, whose final percent
    // sign on the right matches anything: then compare(a, b) and
    // compare(b, a) may disagree, and the answers are no total order.
    bool is_total_order() const;
    // True when every key field is NUL-ended text (CSTRING, BUFFBYTE): then
    // comparing two records is comparing their text keys byte by byte.
    bool is_all_text() const;
    // A record's text key: each key field's text up to its NUL (or its
    // end) followed by one NUL.  text_key writes it to `out`, which holds
    // text_key_bound() bytes, and answers its length.  As no field text
    // holds a NUL, the first difference of two keys falls inside the first
    // field that differs, where it decides as the field comparison.
    size_t text_key_bound() const;
    size_t text_key(const uint8_t *record, uint8_t *out) const;

private:
    struct Field {
        TypeKind kind;
        int32_t offset;
        int32_t size;
    };
    static constexpr uint16_t kInline = 8;
    Field inline_[kInline];
    Field *fields_;
    uint16_t count_;
};

// The key image compared with stored record `recno` on the first k fields
// (key on the left).
int32_t compare_with_record(TableInfo *t, int32_t k, const void *key, uint16_t recno);
// True when the image comes before stored record `recno` in the table's
// sort order on its own key fields.
bool sorts_before(TableInfo *t, const void *image, uint16_t recno);

}  // namespace qrt

#endif
