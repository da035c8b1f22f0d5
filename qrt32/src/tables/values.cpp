// Field values as text: the rules for every kind of type, and the table
// operations that read a stored field as text and write text into one.
#include "src/tables/field_bytes.h"
#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/tables/value_text.h"

#include "numtext.h"
#include "qrtpas.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

using qrt::IntegerText;
using qrt::TypeKind;

namespace {

using qrt::fixed_width;

bool is_text_kind(TypeKind kind) {
    return kind == TypeKind::CString || kind == TypeKind::BuffByte ||
           kind == TypeKind::PString || kind == TypeKind::String;
}

using qrt::load;
using qrt::store;

// The engine's rule for text into a buffer of n bytes.
void put_text(char *out, size_t n, const char *text, size_t length) {
    std::memcpy(out, text, length < n ? length : n);
    if (length < n) out[length] = '\0';
}

// Every integer kind fits a 32-bit long.
void put_integer(char *out, size_t n, long value) {
    char text[16];
    int length = std::snprintf(text, sizeof text, "%ld", value);
    put_text(out, n, text, static_cast<size_t>(length));
}

void put_real(char *out, size_t n, double value) {
    char text[numtext::kRealTextSize];
    size_t length = numtext::format_real(value, text, sizeof text);
    put_text(out, n, text, length < sizeof text ? length : sizeof text - 1);
}

// qrtpas is given no size: its text goes into a buffer that holds any
// 6-byte real's text with room to spare (a replacement library may write
// more digits than ours), and is cut to the caller's n here.
void put_real6(char *out, size_t n, const uint8_t *value) {
    char text[4 * QRTPAS_TEXT_SIZE] = {0};
    if (PasRealToStr(value, text) < 0) return;
    put_text(out, n, text, strnlen(text, sizeof text - 1));
}

// A 16-bit integer from a decimal real: truncated toward zero, 0 outside
// -32767..32767.
int16_t checked_int16(double value) {
    if (!(value >= -32767.0 && value <= 32767.0)) return 0;
    return static_cast<int16_t>(value);
}

// An unsigned 16-bit integer: 0 above 65535, else the low 16 bits (so -1
// gives 65535).
uint16_t checked_word(int32_t value) {
    return value > 65535 ? 0 : static_cast<uint16_t>(value & 0xFFFF);
}

// The nearest float; beyond the float range, the infinity of that sign.
float to_float(double value) {
    if (std::fabs(value) > FLT_MAX) return value < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(value);
}

// Text into a NUL-terminated field: what fits, the rest zero.
void store_text(uint8_t *value, size_t size, const char *text, size_t length) {
    size_t count = length < size ? length : size;
    std::memset(value, 0, size);
    std::memcpy(value, text, count);
}

// Text into a length-prefixed field: a length byte (which holds at most
// 255), that many characters, the rest zero.
void store_counted(uint8_t *value, size_t size, const char *text, size_t length) {
    size_t count = length < size - 1 ? length : size - 1;
    if (count > 255) count = 255;
    std::memset(value, 0, size);
    value[0] = static_cast<uint8_t>(count);
    std::memcpy(value + 1, text, count);
}

// The characters a length-prefixed text holds: its length byte, at most the
// characters the field holds after it.  The length byte is read unsigned, as
// everywhere else in the engine, so that texts of 128 to 255 characters keep
// their length.
size_t counted_length(const uint8_t *value, size_t size) {
    size_t held = size > 0 ? size - 1 : 0;
    size_t length = size > 0 ? value[0] : 0;
    return length > held ? held : length;
}

void put_counted(char *out, size_t n, const uint8_t *value, size_t size) {
    put_text(out, n, reinterpret_cast<const char *>(value) + 1, counted_length(value, size));
}

void store_integer16(uint8_t *value, TypeKind kind, const char *text, IntegerText integers) {
    if (integers == IntegerText::LowBits || kind == TypeKind::Short) {
        store(value, static_cast<uint16_t>(numtext::read_integer(text) & 0xFFFF));
    } else if (kind == TypeKind::Word) {
        store(value, checked_word(numtext::read_integer(text)));
    } else {
        store(value, checked_int16(numtext::read_real(text)));
    }
}

}  // namespace

namespace qrt {

size_t text_room(TypeKind kind, size_t size) {
    return is_text_kind(kind) ? size + 1 : numtext::kRealTextSize;
}

bool value_to_text(TypeKind kind, const uint8_t *value, size_t size, char *out, size_t n) {
    if (size < fixed_width(kind)) return false;
    switch (kind) {
    case TypeKind::Char:
        put_text(out, n, reinterpret_cast<const char *>(value), value[0] ? 1 : 0);
        break;
    case TypeKind::Real6: put_real6(out, n, value); break;
    // The 16-bit integer codes read unsigned, as WORD does; only SH... reads signed.
    case TypeKind::Int16: case TypeKind::Word: put_integer(out, n, load<uint16_t>(value)); break;
    case TypeKind::Short: put_integer(out, n, load<int16_t>(value)); break;
    case TypeKind::Byte: case TypeKind::Byte224: put_integer(out, n, value[0]); break;
    case TypeKind::Long: put_integer(out, n, load<int32_t>(value)); break;
    case TypeKind::Float: put_real(out, n, load<float>(value)); break;
    case TypeKind::Double: put_real(out, n, load<double>(value)); break;
    case TypeKind::CString: case TypeKind::BuffByte:
        put_text(out, n, reinterpret_cast<const char *>(value),
                 strnlen(reinterpret_cast<const char *>(value), size));
        break;
    case TypeKind::PString: case TypeKind::String: put_counted(out, n, value, size); break;
    case TypeKind::Unknown: return false;
    }
    return true;
}

bool text_to_value(TypeKind kind, const char *text, uint8_t *value, size_t size,
                   IntegerText integers) {
    if (size < fixed_width(kind)) return false;
    switch (kind) {
    case TypeKind::Char: value[0] = static_cast<uint8_t>(text[0]); break;
    case TypeKind::Real6: PasStrToReal(value, text); break;
    case TypeKind::Int16: case TypeKind::Word: case TypeKind::Short:
        store_integer16(value, kind, text, integers);
        break;
    case TypeKind::Byte: case TypeKind::Byte224:
        value[0] = static_cast<uint8_t>(numtext::read_integer(text) & 0xFF);
        break;
    case TypeKind::Long: store(value, numtext::read_integer(text)); break;
    case TypeKind::Float: store(value, to_float(numtext::read_real(text))); break;
    case TypeKind::Double: store(value, numtext::read_real(text)); break;
    case TypeKind::CString: case TypeKind::BuffByte: case TypeKind::PString: case TypeKind::String:
        return bytes_to_value(kind, text, std::strlen(text), value, size);
    case TypeKind::Unknown: return false;
    }
    return true;
}

bool held_text(TypeKind kind, const uint8_t *value, size_t size, const char **bytes,
               size_t *length) {
    switch (kind) {
    case TypeKind::CString: case TypeKind::BuffByte:
        *bytes = reinterpret_cast<const char *>(value);
        *length = strnlen(*bytes, size);
        return true;
    case TypeKind::PString: case TypeKind::String:
        if (size == 0) return false;
        *bytes = reinterpret_cast<const char *>(value) + 1;
        *length = counted_length(value, size);
        return true;
    default: return false;
    }
}

bool bytes_to_value(TypeKind kind, const char *bytes, size_t length, uint8_t *value, size_t size) {
    switch (kind) {
    case TypeKind::CString: case TypeKind::BuffByte: store_text(value, size, bytes, length); return true;
    case TypeKind::PString: case TypeKind::String:
        if (size == 0) return false;
        store_counted(value, size, bytes, length);
        return true;
    default: return false;
    }
}

}  // namespace qrt

namespace {

// What reading a field as text and writing text into one share: the field
// must exist and have a size, and there must be text; `use` then gets a
// zeroed buffer one byte longer than the field, the field's size and kind.
template <typename Use>
int32_t with_value_buffer(TableInfo *t, uint16_t position, const char *text, Use use) {
    if (!qrt::is_field(t, position)) return TB_ERR_BAD_FIELD;
    uint16_t size = qrt::field_size(t, position);
    if (size == 0) return TB_ERR_NOT_FOUND;
    if (!text) return TB_ERR_SIZE;
    qrt::Scratch<uint8_t> value(size + 1u);
    if (!value) return TB_ERR_NO_MEMORY;
    return use(value.get(), size, qrt::type_kind(qrt::field_type(t, position)));
}

}  // namespace

extern "C" {

int32_t TbGetValue(TableInfo *t, int32_t field, int32_t recno, char *text, int32_t n) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t position = qrt::low16(field);
    if (position == 0) return TB_OK;  // no field asked for: nothing to write
    auto read_as_text = [&](uint8_t *value, uint16_t size, TypeKind kind) -> int32_t {
        int32_t read = TbGetField(t, recno, position, value, size);
        if (read != TB_OK) return read;
        qrt::value_to_text(kind, value, size, text, qrt::low16(n));
        return TB_OK;
    };
    return with_value_buffer(t, position, text, read_as_text);
}

int32_t TbSetValue(TableInfo *t, const char *name, int32_t field, int32_t recno, const char *text,
                   int32_t) {
    if (!t) return TB_ERR_NOT_FOUND;
    uint16_t position = qrt::low16(field);
    if (position == 0) position = static_cast<uint16_t>(GetFieldPos(t, name));
    if (position == 0) return TB_ERR_NOT_FOUND;
    auto write_from_text = [&](uint8_t *value, uint16_t size, TypeKind kind) {
        // A type without a rule stores zeros.
        qrt::text_to_value(kind, text, value, size, IntegerText::RangeChecked);
        return TbSetField(t, recno, position, value, size);
    };
    return with_value_buffer(t, position, text, write_from_text);
}

int32_t GetValue(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, char *text, int32_t n) {
    TableInfo *t = GetTableInfo(client, table);
    uint16_t position = qrt::low16(field);
    if (t && position == 0) {
        position = static_cast<uint16_t>(GetFieldPos(t, name));
        if (position == 0) return TB_ERR_NOT_FOUND;  // an unknown name is not an empty answer
    }
    return TbGetValue(t, position, recno, text, n);
}

int32_t SetValue(int32_t client, const char *table, const char *name, int32_t field,
                 int32_t recno, const char *text, int32_t ignored) {
    return TbSetValue(GetTableInfo(client, table), name, field, recno, text, ignored);
}

}  // extern "C"
