// Fields of the description tables.  Their text fields are written by many
// hands (text imports, raw field writes), so both stored forms are read.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"
#include "src/tables/types.h"

#include <cstring>

namespace qrt {
namespace base {

namespace {

// A length byte counts characters of the field when it fits the field and no
// NUL stands among the characters it counts.
bool looks_counted(const uint8_t *bytes, uint32_t size) {
    // In an 81-byte field, the text A.DAT stored with a terminator starts with 65, which would fit
    // as a length; the NUL among the next 65 bytes shows it is not one. In a 21-byte field 65 is
    // already too large. A zero first byte counts as an empty counted text.
    uint32_t length = bytes[0];
    if (length == 0 || length >= size) return length == 0;
    return std::memchr(bytes + 1, 0, length) == nullptr;
}

int32_t field_bytes(TableInfo *t, uint32_t recno, const char *name, int32_t field,
                    const uint8_t **bytes, uint32_t *size, int32_t *position) {
    if (!t) return TB_ERR_NOT_FOUND;
    int32_t pos = name ? GetFieldPos(t, name) : field;
    // Fields and records count from 1. The field is checked first, so when both are wrong the
    // answer is TB_ERR_BAD_FIELD.
    if (pos < 1 || pos > t->fieldCount) return TB_ERR_BAD_FIELD;
    if (recno < 1 || recno > t->recordCount) return TB_ERR_RECNO;
    *bytes = static_cast<const uint8_t *>(TbGetFieldAddress(t, static_cast<int32_t>(recno), pos));
    if (!*bytes) return TB_ERR_RECNO;
    *size = static_cast<uint32_t>(t->fieldSizes[pos - 1]);
    *position = pos;
    return TB_OK;
}

}  // namespace

int32_t field_text(TableInfo *t, uint32_t recno, const char *name, int32_t field,
                   std::string &out) {
    out.clear();
    const uint8_t *bytes = nullptr;
    uint32_t size = 0;
    int32_t pos = 0;
    int32_t result = field_bytes(t, recno, name, field, &bytes, &size, &pos);
    // A field of size 0 gives empty text with TB_OK; leaving here also keeps looks_counted from
    // reading a byte that is not there.
    if (result != TB_OK || size == 0) return result;
    TypeKind kind = type_kind(t->fieldTypes[pos - 1]);
    bool counted = (kind == TypeKind::String || kind == TypeKind::PString) && looks_counted(bytes, size);
    if (counted)
        out.assign(reinterpret_cast<const char *>(bytes + 1), bytes[0]);
    else
        out.assign(reinterpret_cast<const char *>(bytes),
                   strnlen(reinterpret_cast<const char *>(bytes), size));
    return TB_OK;
}

// Takes the first two bytes, low byte first, whatever the field's type: 0x34 0x12 gives 0x1234 and
// 0xFF 0xFF gives -1. On failure the output is 0.
int32_t field_int(TableInfo *t, uint32_t recno, const char *name, int16_t *out) {
    *out = 0;
    const uint8_t *bytes = nullptr;
    uint32_t size = 0;
    int32_t pos = 0;
    int32_t result = field_bytes(t, recno, name, 0, &bytes, &size, &pos);
    if (result != TB_OK) return result;
    if (size < 2) return TB_ERR_SIZE;
    *out = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return TB_OK;
}

TableInfo *find_or_load_head(int32_t client, const char *path, int32_t mode, int32_t *result,
                             bool *loaded) {
    *result = TB_OK;
    if (loaded) *loaded = false;
    std::string head = paths::base_name(path);
    // The match is by name alone: a defined table of that name is used without comparing its file
    // to the path.
    if (TableInfo *t = GetTableInfo(client, head.c_str())) return t;
    char name[TB_NAME_SLOT] = "";
    intptr_t opened = fOpenTable(client, path, name, mode);
    if (opened != TB_OK) {
        *result = load_code(opened);
        return nullptr;
    }
    if (loaded) *loaded = true;
    return GetTableInfo(client, name);
}

}  // namespace base
}  // namespace qrt
