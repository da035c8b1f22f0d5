// Record-image values: a value's stored bytes to and from text by type name,
// and the field operations that read and write text in a caller's record
// image (never the table's own records).
#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/tables/value_text.h"

#include <cstring>

using qrt::TypeKind;

extern "C" {

// The 1- and 2-byte integer types read their text as plain integers and keep
// the low bits, without the range rules of TbSetValue.  A type without a
// rule leaves the value bytes as they were.
int32_t LPSTRToQRTData(const char *text, void *value, const char *type) {
    if (!text || !value) return TB_ERR_SIZE;
    int32_t size = qrt::type_size(type);
    if (size < 0) return TB_OK;
    qrt::text_to_value(qrt::type_kind(type), text, static_cast<uint8_t *>(value),
                       static_cast<size_t>(size), qrt::IntegerText::LowBits);
    return TB_OK;
}

// The text is whole: text must hold the type's size + 1 bytes, and at least
// 16.  A type without text writes nothing.
int32_t QRTDataToLPSTR(char *text, const void *value, const char *type) {
    if (!text || !value) return TB_ERR_SIZE;
    int32_t size = qrt::type_size(type);
    if (size < 0) return TB_OK;
    TypeKind kind = qrt::type_kind(type);
    qrt::value_to_text(kind, static_cast<const uint8_t *>(value), static_cast<size_t>(size), text,
                       qrt::text_room(kind, static_cast<size_t>(size)));
    return TB_OK;
}

int32_t TbSetRecBuffValue(const TableInfo *t, int32_t field, void *record, const char *text) {
    uint16_t position = qrt::low16(field);
    if (!qrt::is_field(t, position) || !record || !text) return TB_ERR_NOT_FOUND;
    uint16_t size = qrt::field_size(t, position);
    if (size == 0) return TB_ERR_NOT_FOUND;
    qrt::Scratch<uint8_t> value(size);
    if (!value) return TB_ERR_NO_MEMORY;
    LPSTRToQRTData(text, value.get(), qrt::field_type(t, position));
    return BufFieldByPos(t, position, record, value.get(), nullptr, size, 0);
}

// text must hold the field's size + 1 bytes, and at least 16.
int32_t TbGetRecBuffValue(const TableInfo *t, int32_t field, const void *record, char *text) {
    uint16_t position = qrt::low16(field);
    if (!qrt::is_field(t, position) || !record || !text) return TB_ERR_NOT_FOUND;
    if (qrt::field_size(t, position) == 0) return TB_ERR_NOT_FOUND;
    const uint8_t *value = static_cast<const uint8_t *>(record) + qrt::field_offset(t, position);
    return QRTDataToLPSTR(text, value, qrt::field_type(t, position));
}

}  // extern "C"
