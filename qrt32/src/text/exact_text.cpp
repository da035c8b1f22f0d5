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
                  bool at_line_start) {
    for (size_t i = 0; i < length; ++i) {
        size_t run = i;
        while (run < length && stands_for_itself(bytes[run], separator)) ++run;
        const bool makes_comment = at_line_start && i == 0 && length > 1 && bytes[0] == '/' &&
                                   bytes[1] == '/';
        if (run > i && !makes_comment) {
            line.append(bytes + i, run - i);
            i = run - 1;
            continue;
        }
        unsigned char u = static_cast<unsigned char>(bytes[i]);
        line.push_back(kEscape);
        line.push_back(kHex[u >> 4]);
        line.push_back(kHex[u & 0xF]);
    }
}

// The bytes that stand for field f of a record: a text kind's characters as
// held, else the text of its value as the plain export gives it.
struct FieldText {
    const char *bytes = nullptr;
    size_t length = 0;
    bool number = false;
    char room[32] = "";
};

void field_text(TableInfo *t, uint16_t f, const uint8_t *record, bool format_numbers,
                FieldText &out) {
    const uint16_t size = qrt::field_size(t, f);
    const qrt::TypeKind kind = qrt::type_kind(qrt::field_type(t, f));
    const uint8_t *value = record + qrt::field_offset(t, f);
    if (qrt::held_text(kind, value, size, &out.bytes, &out.length)) return;
    out.number = kind != qrt::TypeKind::Char;
    out.bytes = out.room;
    out.length = 0;
    if (!out.number || format_numbers) {
        out.room[0] = '\0';
        qrt::value_to_text(kind, value, size, out.room, 30);
        out.length = strnlen(out.room, 30);
    }
}

// The bytes mode 1 keeps, as a table: the check runs over every byte of a
// member before its export.
struct ModeOneBytes {
    bool keeps[256];
    ModeOneBytes() {
        for (int b = 0; b < 256; ++b) keeps[b] = qrt::mode_keeps(1, static_cast<char>(b));
    }
};

bool plain_bytes(const char *bytes, size_t length, char separator) {
    static const ModeOneBytes mode_one;
    for (size_t i = 0; i < length; ++i)
        if (!mode_one.keeps[static_cast<unsigned char>(bytes[i])] || bytes[i] == separator) return false;
    return true;
}

// A number's text is digits, a sign, a point, an exponent or the words inf
// and nan; whatever mode 1 drops of it ("+") leaves its value.
bool may_be_in_a_number(char separator) {
    return std::strchr("0123456789+-.eEiInNfFaA", separator) != nullptr;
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

int32_t append_exact_record(TableInfo *t, uint16_t recno, char separator, std::string &line) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record || recno == 0) return t->fieldCount ? TB_ERR_RECNO : TB_OK;
    const size_t start = line.size();
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        FieldText text;
        field_text(t, f, record, true, text);
        append_field(line, text.bytes, text.length, separator, line.size() == start);
        if (f < t->fieldCount) line.push_back(separator);
    }
    return TB_OK;
}

bool reads_back_plain(TableInfo *t, uint16_t recno, char separator) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record || recno == 0) return true;
    const bool numbers_count = may_be_in_a_number(separator);
    size_t line_length = 2;  // CR LF
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        FieldText text;
        field_text(t, f, record, numbers_count, text);
        if (text.number && !numbers_count) {
            line_length += 31;  // at most, with its separator
            continue;
        }
        if (!plain_bytes(text.bytes, text.length, separator)) return false;
        // Mode 1 skips the blanks that begin a line, a blank separator among them.
        if (f == 1 && text.length > 0 && text.bytes[0] == ' ') return false;
        if (f == 1 && text.length == 0 && separator == ' ' && t->fieldCount > 1) return false;
        line_length += text.length + 1;
    }
    return line_length < kLineBuffer;  // the plain import's line buffer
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
