// Reading the fields of the head and structure tables of a base.
#ifndef QRT_BASE_FIELDS_H
#define QRT_BASE_FIELDS_H

#include "src/engine/engine.h"

#include <string>

namespace qrt {
namespace base {

// The text of a text field, stored length-prefixed or NUL-terminated; field
// names the field by position (1..n) when name is null.  Answers TB_OK, 3
// for no such field or 9 for no such record.
int32_t field_text(TableInfo *table, uint32_t recno, const char *name, int32_t field,
                   std::string &out);
// A 16-bit INTEGER field by name.
int32_t field_int(TableInfo *table, uint32_t recno, const char *name, int16_t *out);

// fOpenTable's answer as a result code: a descriptor (the name is taken)
// becomes TB_ERR_OPEN_STATE.
inline int32_t load_code(intptr_t loaded) {
    return loaded < 0x10000 ? static_cast<int32_t>(loaded) : TB_ERR_OPEN_STATE;
}

// Loads the head table of a base when it is not defined: by path with
// fOpenTable in `mode`.  Answers the table (or null, with the code in
// *result); *loaded says whether this call loaded it.
TableInfo *find_or_load_head(int32_t client, const char *path, int32_t mode, int32_t *result,
                             bool *loaded);

}  // namespace base
}  // namespace qrt

#endif
