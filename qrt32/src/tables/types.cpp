// Type codes and sizes, and the record layout they give.
#include "src/engine/engine.h"
#include "src/tables/types.h"

#include <cstdlib>
#include <cstring>

namespace qrt {

namespace {

// The characters of a type name from its first letter, in either form.
const char *type_letters(const char *type) {
    if (!type) return "";
    return is_prefixed(type) ? type + 1 : type;
}

// The decimal size written at position `at` of the letters: at most seven
// characters, leading white space and a sign accepted, no digits give 0.
int32_t suffix_size(const char *letters, size_t at) {
    size_t length = strnlen(letters, at + 8);
    if (length <= at) return 0;
    char suffix[8] = {0};
    std::memcpy(suffix, letters + at, length - at < 7 ? length - at : 7);
    return static_cast<int32_t>(std::strtol(suffix, nullptr, 10));
}

}  // namespace

int32_t type_code(const char *type) {
    const char *letters = type_letters(type);
    int32_t sum = 0;
    for (int i = 0; i < 3 && letters[i]; ++i) sum += static_cast<signed char>(letters[i]);
    return sum;
}

TypeKind type_kind(const char *type) {
    const char *letters = type_letters(type);
    switch (type_code(type)) {
    case 204: return TypeKind::Char;
    case 216: return TypeKind::Real6;
    case 218: case 226: case 235: return TypeKind::Int16;
    case 221: return TypeKind::BuffByte;
    case 224: return TypeKind::Byte224;
    case 225: return TypeKind::Float;
    case 232: return TypeKind::Double;
    case 233: return TypeKind::Long;
    case 239: return TypeKind::Byte;
    case 247: return TypeKind::PString;
    case 248: return TypeKind::Word;
    case 249: return TypeKind::String;
    case 234: {
        // Tested in this order; the last test that matches decides.
        TypeKind kind = TypeKind::Unknown;
        if (letters[0] == 'S' && letters[1] == 'H') kind = TypeKind::Short;
        if (letters[0] && letters[1] == 'I') kind = TypeKind::Float;
        if (letters[0] == 'C') kind = TypeKind::CString;
        return kind;
    }
    default: return TypeKind::Unknown;
    }
}

uint32_t fixed_width(TypeKind kind) {
    switch (kind) {
    case TypeKind::Char: case TypeKind::Byte: case TypeKind::Byte224: return 1;
    case TypeKind::Int16: case TypeKind::Word: case TypeKind::Short: return 2;
    case TypeKind::Float: case TypeKind::Long: return 4;
    case TypeKind::Real6: return 6;
    case TypeKind::Double: return 8;
    default: return 0;  // the text kinds and Unknown
    }
}

int32_t type_size(const char *type) {
    const char *letters = type_letters(type);
    TypeKind kind = type_kind(type);
    if (uint32_t width = fixed_width(kind)) return static_cast<int32_t>(width);
    switch (kind) {
    case TypeKind::CString: return suffix_size(letters, 7);
    case TypeKind::BuffByte: return suffix_size(letters, 8);
    case TypeKind::PString: return suffix_size(letters, 7) + 1;
    case TypeKind::String: return suffix_size(letters, 6) + 1;
    default: break;  // Unknown
    }
    return TB_ERR_BAD_TYPE;
}

int32_t check_layout(const TbName *types, int32_t count) {
    uint32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t size = type_size(types[i]);
        if (size < 0) return TB_ERR_BAD_TYPE;
        total += static_cast<uint32_t>(size);
        if (total > 0xFFFF) return TB_ERR_SIZE;
    }
    return TB_OK;
}

}  // namespace qrt

extern "C" {

int32_t GetTypeSize(const char *type) { return qrt::type_size(type); }

uint16_t CalculateSize(const TbName *types, int32_t *offsets, int32_t *sizes, int32_t count) {
    if (count > 2500) return 0;
    uint16_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t size = qrt::type_size(types[i]);
        offsets[i] = total;
        sizes[i] = size;
        total = static_cast<uint16_t>(total + size);
    }
    return total;
}

}  // extern "C"
