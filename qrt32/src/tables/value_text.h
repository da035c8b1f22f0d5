// Field values to and from text, by kind of type: the rules shared by the
// table's value operations and the record-image conversions.
#ifndef QRT_VALUE_TEXT_H
#define QRT_VALUE_TEXT_H

#include "src/tables/types.h"

#include <cstddef>
#include <cstdint>

namespace qrt {

// How the 1- and 2-byte integer types read text: with the range rules of the
// table's values, or as plain integers of which the low bits are kept.
enum class IntegerText { RangeChecked, LowBits };

// The bytes that always hold the text of a value of this kind and size, NUL
// included: size + 1 for the text types, 16 for numbers.
size_t text_room(TypeKind kind, size_t size);

// Writes the text of the value (size bytes of that kind) into out, at most n
// bytes: NUL-terminated when shorter than n, else cut to n characters
// without a terminator.  Answers false, writing nothing, for a kind that has
// no text or a size too small for its kind.
bool value_to_text(TypeKind kind, const uint8_t *value, size_t size, char *out, size_t n);

// Stores the value text denotes into value (size bytes of that kind).
// Answers false, leaving value as it was, for a kind that has no rule or a
// size too small for its kind.
bool text_to_value(TypeKind kind, const char *text, uint8_t *value, size_t size,
                   IntegerText integers);

// The characters a text kind's value holds, exactly (a length-prefixed text
// may hold NUL): *bytes points into value.  False for the other kinds.
bool held_text(TypeKind kind, const uint8_t *value, size_t size, const char **bytes,
               size_t *length);

// Stores length bytes into a text kind's value by the rules text_to_value
// stores text with (what fits, the rest zero).  False for the other kinds.
bool bytes_to_value(TypeKind kind, const char *bytes, size_t length, uint8_t *value, size_t size);

}  // namespace qrt

#endif
