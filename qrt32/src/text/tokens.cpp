// Counting and copying the tokens of a delimited text line.
#include "src/text/tokens.h"

#include "src/engine/engine.h"

#include "qrt32.h"

#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

namespace qrt {

// Bytes compare as signed characters, so every byte above 127 is dropped by
// modes 1 and 2, except the two that mode 2 names.
bool mode_keeps(int32_t mode, char byte) {
    int c = static_cast<signed char>(byte);
    unsigned char u = static_cast<unsigned char>(byte);
    switch (mode) {
    case 0: return c != '"';
    case 1:
        // The range 65 to 122 runs from 'A' to 'z', so it also keeps the marks between the two
        // alphabets, such as '[' and '^'.
        return (c >= 65 && c <= 122) || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == ' ' || c == '-';
    case 2: return (c >= 45 && c <= 127) || c == ' ' || c == '\'' || c == '"' || u == 153 || u == 169;
    default: return false;
    }
}

TokenCursor::TokenCursor(const char *text, char separator) : at_(text), separator_(separator) {
    if (at_)
        while (*at_ == ' ') ++at_;
}

void TokenCursor::next(char *out, int32_t mode) {
    char *put = out;
    if (at_) {
        const char *c = at_;
        for (; *c && *c != separator_; ++c)
            if (mode_keeps(mode, *c)) *put++ = *c;
        // A separator at the very end still leaves one empty token: "a;" gives "a", then "", and
        // only then is at_ null.
        at_ = *c ? c + 1 : nullptr;
    }
    *put = '\0';
}

void TokenCursor::skip() {
    if (!at_) return;
    const char *end = std::strchr(at_, separator_);
    // With a zero separator strchr finds the terminator itself, and end + 1 would lie beyond the
    // text; the rest of the line counts as one token instead.
    at_ = separator_ && end ? end + 1 : nullptr;
}

void path_token(const char *text, char separator, int32_t n, char *out) {
    TokenCursor tokens(text, separator);
    for (int32_t i = 1; i < n; ++i) tokens.skip();
    tokens.next(out, 0);
    // Trimming follows the copy, when the quotes are already gone, so blanks inside them go too: "
    // a.txt " in quotes becomes a.txt.
    size_t length = std::strlen(out);
    while (length > 0 && is_blank(out[length - 1])) --length;
    size_t start = 0;
    while (start < length && is_blank(out[start])) ++start;
    std::memmove(out, out + start, length - start);
    out[length - start] = '\0';
}

}  // namespace qrt

extern "C" {

// Counts separators plus one, so "a;;b" has 3 tokens and an empty text has 1; only a null text has
// 0.
int32_t CountToken(const char *text, int32_t separator) {
    if (!text) return 0;
    char s = qrt::separator_of(separator);
    int32_t count = 1;
    while (*text == ' ') ++text;  // as the tokens themselves begin
    if (s)
        for (const char *c = text; *c; ++c)
            if (*c == s) ++count;
    return count;
}

int32_t GetToken(const char *text, int32_t separator, int32_t n, char *out, int32_t mode) {
    if (!out || mode < 0 || mode > 2) return TB_OK;  // an unknown mode leaves out alone
    qrt::TokenCursor tokens(text, qrt::separator_of(separator));
    // Any n below 2 skips nothing and gives the first token.
    for (int32_t i = 1; i < n; ++i) tokens.skip();
    tokens.next(out, mode);
    return TB_OK;
}

}  // extern "C"
