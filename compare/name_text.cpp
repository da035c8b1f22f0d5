// Names as shown.
#include "compare/name_text.h"

#include "platform/platform.h"

#include <cstdint>

namespace compare {

namespace {

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// The letter of a C escape for a byte, 0 for none.
char escape_letter(unsigned char byte) {
    switch (byte) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
    }
}

// Always three digits, so a digit that follows in the name cannot be taken for part of the escape:
// byte 0x1b gives \033.
void add_octal(std::string &text, unsigned char byte) {
    text += '\\';
    text += static_cast<char>('0' + (byte >> 6));
    text += static_cast<char>('0' + ((byte >> 3) & 7));
    text += static_cast<char>('0' + (byte & 7));
}

// The length of what follows at `at` that is shown as it is (a character
// needing no escape), 0 when the byte there is escaped.
size_t plain_length(const std::string &name, size_t at, bool names_are_utf8) {
    const unsigned char byte = static_cast<unsigned char>(name[at]);
    if (is_control(byte) || escape_letter(byte) != 0) return 0;
    // Where names are not UTF-8, a byte from 0x80 up has no form to check and is shown as it is.
    if (byte < 0x80 || !names_are_utf8) return 1;
    return utf8_char_length(name, at);
}

bool needs_quotes(const std::string &name, char separator, bool names_are_utf8) {
    for (size_t at = 0; at < name.size();) {
        const size_t plain = plain_length(name, at, names_are_utf8);
        // The separator is forgiven only here. Once something else calls for quotes, quoted()
        // escapes each backslash, separators too: a\b" becomes "a\\b\"".
        if (plain == 0 && name[at] != separator) return true;
        at += plain == 0 ? 1 : plain;
    }
    return false;
}

std::string quoted(const std::string &name, bool names_are_utf8) {
    std::string text = "\"";
    for (size_t at = 0; at < name.size();) {
        const size_t plain = plain_length(name, at, names_are_utf8);
        if (plain > 0) {
            text.append(name, at, plain);
            at += plain;
            continue;
        }
        // Takes one byte only, so the bytes after a broken sequence are judged afresh: 0xc3
        // followed by ( gives \303 and then a plain (.
        const unsigned char byte = static_cast<unsigned char>(name[at++]);
        if (const char letter = escape_letter(byte)) {
            text += '\\';
            text += letter;
        } else {
            add_octal(text, byte);
        }
    }
    return text + "\"";
}

}  // namespace

size_t utf8_char_length(const std::string &text, size_t at) {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails in the loop below.
    const auto byte = [&](size_t n) { return at + n < text.size() ? static_cast<unsigned char>(text[at + n]) : 0u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return at < text.size() ? 1 : 0;
    size_t length;
    uint32_t point, least;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only points beyond
    // U+10FFFF, so neither has a branch.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, point = lead & 0x1f, least = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, point = lead & 0x0f, least = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, point = lead & 0x07, least = 0x10000;
    else return 0;
    for (size_t n = 1; n < length; ++n) {
        const unsigned next = byte(n);
        if ((next & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: e2 82 ac goes 2, 130, 8364, which is U+20AC.
        point = point << 6 | (next & 0x3f);
    }
    // The lead alone does not rule these out: e0 80 80 yields 0, below the least of 0x800, and ed
    // a0 80 yields the surrogate 0xd800.
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    return length;
}

bool is_utf8(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8_char_length(text, at);
        // Leaving here also keeps the loop from standing still on a length of 0.
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Unlike needs_quotes, this lets double quotes and backslashes pass, as they are ordinary
// printable characters.
bool holds_raw_bytes(const std::string &text, bool names_are_utf8) {
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (is_control(byte)) return true;
        const size_t length = byte < 0x80 || !names_are_utf8 ? 1 : utf8_char_length(text, at);
        if (length == 0) return true;
        at += length;
    }
    return false;
}

std::string shown_name(const std::string &name, char separator, bool names_are_utf8) {
    return needs_quotes(name, separator, names_are_utf8) ? quoted(name, names_are_utf8) : name;
}

std::string shown_name(const std::string &name) {
    return shown_name(name, platform::path_separator(), platform::names_are_utf8());
}

}  // namespace compare
