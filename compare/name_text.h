// A name as a program shows it on a terminal or in a pipe.  A name that
// holds a control character, a double quote, a backslash that is not the
// text's separator, or (where names are UTF-8) bytes that are no UTF-8
// character is shown in the quoted form git gives such paths: in double
// quotes, with \a \b \t \n \v \f \r \" \\ for those characters and \ooo
// (octal) for every other control byte, DEL and byte that is no character.
// Any other name is shown as it is.  A quoted name is one line that writes
// nothing a terminal acts on, and it says which bytes the name holds.
#ifndef COMPARE_NAME_TEXT_H
#define COMPARE_NAME_TEXT_H

#include <cstddef>
#include <string>

namespace compare {

// The length of the UTF-8 character that starts at text[at] (1 to 4), 0
// when the bytes there are none: a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a code point above U+10FFFF.
size_t utf8_char_length(const std::string &text, size_t at);

// Whether every byte of text belongs to a UTF-8 character.
bool is_utf8(const std::string &text);

// Whether text holds a control byte or (names_are_utf8) bytes that are no
// UTF-8 character: what a terminal would act on or show wrongly.
bool holds_raw_bytes(const std::string &text, bool names_are_utf8);

// separator: the character between the parts of this text ('/' or '\\'),
// which is no reason to quote it.  names_are_utf8: whether bytes that are
// no UTF-8 character are a reason (the system's names are UTF-8).
std::string shown_name(const std::string &name, char separator, bool names_are_utf8);

// The same with the system's separator and names.
std::string shown_name(const std::string &name);

}  // namespace compare

#endif
