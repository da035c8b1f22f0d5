#include "src/text/exact_text.h"

#include "src/tables/fields.h"
#include "src/tables/types.h"
#include "src/tables/value_text.h"
#include "src/text/line_reader.h"
#include "src/text/tokens.h"

#include <cstring>

namespace {

constexpr char kEscape = '\x10';  // DLE: data, not framing
const char kHex[] = "0123456789ABCDEF";

bool stands_for_itself(char byte, char separator) {
    return byte != separator && byte != '\r' && byte != '\n' && byte != '\0' && byte != kEscape;
}

// Appends one field's bytes; at_line_start tells whether they begin the line.
void append_field(std::string &line, const char *bytes, size_t length, char separator,
                  bool at_line_start, bool *plain) {
    for (size_t i = 0; i < length; ++i) {
        char byte = bytes[i];
        if (!qrt::mode_keeps(1, byte) || byte == separator) *plain = false;
        bool makes_comment = at_line_start && i == 0 && byte == '/' && length > 1 && bytes[1] == '/';
        if (stands_for_itself(byte, separator) && !makes_comment) {
            line.push_back(byte);
            continue;
        }
        unsigned char u = static_cast<unsigned char>(byte);
        line.push_back(kEscape);
        line.push_back(kHex[u >> 4]);
        line.push_back(kHex[u & 0xF]);
    }
    // Mode 1 skips the blanks that begin a line.
    if (at_line_start && length > 0 && bytes[0] == ' ') *plain = false;
}

int hex_value(char c) {
    const char *at = c ? std::strchr(kHex, c) : nullptr;
    return at ? static_cast<int>(at - kHex) : -1;
}

// The bytes a field's text in exact text stands for; false for a broken escape.
bool unescape(const char *text, size_t length, std::string &out) {
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != kEscape) {
            out.push_back(text[i]);
            continue;
        }
        if (length - i < 3) return false;
        int h = hex_value(text[i + 1]), l = hex_value(text[i + 2]);
        if (h < 0 || l < 0) return false;
        out.push_back(static_cast<char>(h << 4 | l));
        i += 2;
    }
    return true;
}

// Where the field that begins at `at` ends: at the next separator that is
// not part of an escape (a separator that is a hex digit stays apart).
size_t field_end(const char *line, size_t length, size_t at, char separator) {
    while (at < length && line[at] != separator) at += line[at] == kEscape ? 3 : 1;
    return at < length ? at : length;
}

// A field's value from the bytes it stands for: text kinds take them as they
// are, the others read them as the text of their value.
int32_t set_field(TableInfo *t, uint16_t f, uint8_t *image, const std::string &bytes) {
    qrt::TypeKind kind = qrt::type_kind(qrt::field_type(t, f));
    uint8_t *value = image + qrt::field_offset(t, f);
    if (qrt::bytes_to_value(kind, bytes.data(), bytes.size(), value, qrt::field_size(t, f)))
        return TB_OK;
    return TbSetRecBuffValue(t, f, image, bytes.c_str());
}

}  // namespace

namespace qrt {

const char kExactTextMark[] = "//QRT32 EXACT TEXT\r\n";

bool is_exact_text_mark(const char *line, size_t length) {
    const size_t mark = sizeof kExactTextMark - 3;  // without CR LF
    if (length < mark || std::memcmp(line, kExactTextMark, mark) != 0) return false;
    const char *end = line + mark;
    size_t rest = length - mark;
    return rest == 0 || (rest == 1 && end[0] == '\n') || (rest == 2 && end[0] == '\r' && end[1] == '\n');
}

int32_t append_exact_record(TableInfo *t, uint16_t recno, char separator, std::string &line,
                            bool *plain) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record || recno == 0) return t->fieldCount ? TB_ERR_RECNO : TB_OK;
    const size_t start = line.size();
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        const uint16_t size = field_size(t, f);
        const TypeKind kind = type_kind(field_type(t, f));
        const uint8_t *value = record + field_offset(t, f);
        const char *bytes = nullptr;
        size_t length = 0;
        char number[32] = "";
        if (!held_text(kind, value, size, &bytes, &length)) {
            value_to_text(kind, value, size, number, 30);  // as the plain export gives it
            bytes = number;
            length = strnlen(number, 30);
        }
        append_field(line, bytes, length, separator, line.size() == start, plain);
        // A line that begins with a blank separator loses its first field to mode 1.
        if (f == 1 && length == 0 && separator == ' ' && t->fieldCount > 1) *plain = false;
        if (f < t->fieldCount) line.push_back(separator);
    }
    // A plain line must fit the line buffer of the plain import, CR LF included.
    if (line.size() - start + 2 >= kLineBuffer) *plain = false;
    return TB_OK;
}

int32_t exact_line_to_record(TableInfo *t, const char *line, size_t length, char separator,
                             uint8_t *image) {
    std::memset(image, 0, t->recordSize);
    if (t->fieldCount == 0) return TB_OK;
    std::string bytes;
    size_t at = 0;
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        if (at > length) return TB_ERR_BAD_FILE;  // fewer fields than the table's
        size_t end = field_end(line, length, at, separator);
        if (!unescape(line + at, end - at, bytes)) return TB_ERR_BAD_FILE;
        int32_t set = set_field(t, f, image, bytes);
        if (set != TB_OK) return set;
        at = end + 1;
    }
    return at == length + 1 ? TB_OK : TB_ERR_BAD_FILE;  // no field left over
}

}  // namespace qrt
