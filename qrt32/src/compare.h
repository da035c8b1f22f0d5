// Record comparison on key fields, shared by storage, sorting and searching.
#ifndef QRT_COMPARE_H
#define QRT_COMPARE_H

#include "qrt32.h"

namespace qrt {

// The key image compared with stored record `recno` on the first k fields
// (key on the left).
int32_t compare_with_record(TableInfo *t, int32_t k, const void *key, uint16_t recno);
// True when the image comes before stored record `recno` in the table's
// sort order on its own key fields.
bool sorts_before(TableInfo *t, const void *image, uint16_t recno);

}  // namespace qrt

#endif
