// Tokens of a delimited text line: the runs between one-byte separators.
#ifndef QRT_TOKENS_H
#define QRT_TOKENS_H

#include <cstddef>
#include <cstdint>

namespace qrt {

// True when the token mode (0, 1 or 2) keeps the byte.
bool mode_keeps(int32_t mode, char byte);

// Walks the tokens of a line in order, from the first (after the spaces
// that begin the line).
class TokenCursor {
public:
    TokenCursor(const char *text, char separator);
    // Copies the next token's kept bytes into out and NUL-terminates it
    // (out holds at least the token's length + 1 bytes); past the last
    // token the copy is empty.
    void next(char *out, int32_t mode);
    // Skips the next token.
    void skip();

private:
    const char *at_;  // null past the last token
    char separator_;
};

// A path or file token of a batch line: every byte but the double quote,
// without the line end and the blanks around it.
void path_token(const char *text, char separator, int32_t n, char *out);

}  // namespace qrt

#endif
