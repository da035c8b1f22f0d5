// Field helpers shared by the field, value and record-image operations.
#ifndef QRT_FIELDS_H
#define QRT_FIELDS_H

#include "qrt32.h"

#include <cstdint>

namespace qrt {

// True when position names a field of the table (1..field count).
inline bool is_field(const TableInfo *t, uint16_t position) {
    return t && position >= 1 && position <= t->fieldCount;
}

// The type slot, size and offset of a field; position must name a field.
inline const char *field_type(const TableInfo *t, uint16_t position) {
    return t->fieldTypes[position - 1];
}
inline uint16_t field_size(const TableInfo *t, uint16_t position) {
    return static_cast<uint16_t>(t->fieldSizes[position - 1]);
}
inline int32_t field_offset(const TableInfo *t, uint16_t position) {
    return t->fieldOffsets[position - 1];
}

}  // namespace qrt

#endif
