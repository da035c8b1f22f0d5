/*
 * Turns raw bytes into text that JSON can carry, either as a quoted string or as base64. The two
 * functions share no state, and each walks its input once to build a new string. Empty input gives
 * a bare pair of quotes from the one and no text from the other.
 */
#include "compare/json_text.h"

#include "compare/name_text.h"

#include <cstdint>
#include <cstdio>

namespace compare {

std::string json_string(const std::string &text) {
    std::string quoted = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char u = static_cast<unsigned char>(text[at]);
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            quoted += static_cast<char>(u);
            ++at;
            continue;
        }
        const size_t length = utf8_char_length(text, at);
        if (length == 0) {
            quoted += "\xef\xbf\xbd";  // U+FFFD for a byte that is no character
            // Steps over the one bad byte only, so that a good character right behind it is still
            // found.
            ++at;
            continue;
        }
        if (u == '"' || u == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(u);
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            quoted += escaped;
        } else {
            quoted.append(text, at, length);
        }
        at += length;
    }
    return quoted + "\"";
}

std::string base64(const std::string &bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t taken = bytes.size() - at < 3 ? bytes.size() - at : 3;
        uint32_t group = 0;
        for (size_t n = 0; n < 3; ++n)
            group = group << 8 | (n < taken ? static_cast<unsigned char>(bytes[at + n]) : 0u);
        // The single byte 0x4D gives the group 0x4D0000 with taken 1: digits 19 and 16, then two
        // pads, "TQ==".
        for (size_t n = 0; n < 4; ++n) text += n <= taken ? kDigits[(group >> (18 - 6 * n)) & 0x3f] : '=';
    }
    return text;
}

}  // namespace compare
