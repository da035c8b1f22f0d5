// Type codes: a field's type is the sum of the first three letters of its name.
#ifndef QRT_TYPES_H
#define QRT_TYPES_H

#include "qrt32.h"

namespace qrt {

enum class TypeKind {
    Unknown,
    Char,      // 204: one character
    Real6,     // 216: 6-byte real
    Int16,     // 218, 226, 235: 16-bit integer (compared unsigned)
    BuffByte,  // 221: byte buffer holding text
    Byte224,   // 224: unsigned 8-bit number (never compared)
    Float,     // 225, 234 with second letter I: 32-bit float
    Double,    // 232: 64-bit double
    Long,      // 233: 32-bit signed integer
    CString,   // 234 with first letter C: NUL-terminated text
    Short,     // 234 with letters S then H: 16-bit signed integer
    Byte,      // 239: unsigned 8-bit number
    PString,   // 247: length-prefixed text
    Word,      // 248: unsigned 16-bit integer
    String,    // 249: length-prefixed text
};

int32_t type_code(const char *type);
TypeKind type_kind(const char *type);
// Bytes of the kinds that have a fixed width; 0 for the text kinds (their
// size is in the type name) and for Unknown.
uint32_t fixed_width(TypeKind kind);
// Size in bytes, or TB_ERR_BAD_TYPE.
int32_t type_size(const char *type);
// TB_OK when every type is known and the record fits 65,535 bytes;
// TB_ERR_BAD_TYPE or TB_ERR_SIZE otherwise.
int32_t check_layout(const TbName *types, int32_t count);

}  // namespace qrt

#endif
