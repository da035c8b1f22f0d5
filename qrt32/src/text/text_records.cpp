// Text lines into record images, and the records they add, replace or delete.
#include "src/text/text_records.h"

#include "src/engine/engine.h"
#include "src/text/exact_text.h"
#include "src/text/line_reader.h"
#include "src/text/tokens.h"

#include <cstring>
#include <string>

namespace {

// The line end is framing, not data: it is left out of the last field in
// every token mode (mode 0 would otherwise keep it).
int32_t convert(TableInfo *t, const char *line, uint8_t *record, char separator, int32_t mode) {
    // The length is taken again from the NUL, and all trailing CR and LF bytes are dropped, so
    // "A;B" followed by CR LF gives 3 bytes.
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    // A token is never longer than its line.
    char small_line[qrt::kLineBuffer], small_token[qrt::kLineBuffer];
    std::string large_line, large_token;
    char *text = small_line, *token = small_token;
    // The stack buffers serve lines of up to 4799 bytes plus the NUL; a line of 4800 bytes moves
    // both copies to strings of 4801. The token buffer is as large as the line's because one token
    // may fill the whole line.
    if (length >= sizeof small_line) {
        large_line.assign(length + 1, '\0');
        large_token.assign(length + 1, '\0');
        text = &large_line[0];
        token = &large_token[0];
    }
    std::memcpy(text, line, length);
    text[length] = '\0';
    qrt::TokenCursor tokens(text, separator);
    int32_t result = TB_OK;
    // Tokens are matched to fields by position alone. When the line has fewer tokens than the
    // table has fields, the remaining fields are set from empty text.
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        tokens.next(token, mode);
        result = TbSetRecBuffValue(t, f, record, token);
    }
    return result;
}

bool has_field_count(const TableInfo *t, const char *line, char separator) {
    // The cast keeps a separator byte above 127 from turning negative where char is signed.
    return CountToken(line, static_cast<unsigned char>(separator)) == t->fieldCount;
}

// The record a line stands for, in image; *skipped for a plain line whose
// token count is not the table's field count (such a line is no record).
int32_t line_to_record(TableInfo *t, const char *line, size_t length, const qrt::LineForm &form,
                       uint8_t *image, bool *skipped) {
    *skipped = false;
    // Exact text goes by the given length instead of the NUL, and skips both the token count check
    // and the clearing below.
    if (form.exact) {
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
        return qrt::exact_line_to_record(t, line, length, form.separator, image);
    }
    if (!has_field_count(t, line, form.separator)) {
        *skipped = true;
        return TB_OK;
    }
    // Loops over a file pass the same image for each line, so it is cleared here to keep bytes of
    // the previous record out of this one.
    std::memset(image, 0, t->recordSize);
    return convert(t, line, image, form.separator, form.mode);
}

}  // namespace

namespace qrt {

// Adds the line's record at the end of the table, or overwrites the record that has the same key
// fields. A replacement answers -1, which the file loop copies to the error file but does not
// count as a failure. A skipped line answers TB_OK and changes nothing.
int32_t add_line(TableInfo *t, const char *line, size_t length, const LineForm &form,
                 uint8_t *image) {
    bool skipped = false;
    int32_t result = line_to_record(t, line, length, form, image, &skipped);
    if (skipped || result != TB_OK) return result;
    uint16_t duplicate = TbIsDuplicateRecord(t, image);
    // Record numbers start at 1, so 0 means that no record matched.
    if (duplicate) {
        result = TbSetRecord(t, duplicate, image, t->recordSize);
        return result == TB_OK ? -1 : result;
    }
    return TbAddRecord(t, image, t->recordSize, TB_ADD_LAST);
}

// Only the key fields select the record to delete; the line's other fields must convert but need
// not match. A key that is not found answers TB_OK.
int32_t delete_line(int32_t client, TableInfo *t, const char *line, size_t length,
                    const LineForm &form, uint8_t *image) {
    bool skipped = false;
    int32_t result = line_to_record(t, line, length, form, image, &skipped);
    if (skipped || result != TB_OK) return result;
    uint16_t duplicate = TbIsDuplicateRecord(t, image);
    if (!duplicate) return TB_OK;
    return DeleteRecord(client, t->name, duplicate);
}

}  // namespace qrt

extern "C" {

// Unlike the line functions, this neither checks the token count nor clears the record first.
int32_t ConvertASCII2QRTRecord(TableInfo *t, const char *line, void *record, int32_t separator,
                               int32_t mode) {
    if (!t || !line || !record) return TB_ERR_NOT_FOUND;
    return convert(t, line, static_cast<uint8_t *>(record), qrt::separator_of(separator), mode);
}

uint16_t TbIsDuplicateRecord(TableInfo *t, const void *record) {
    // Without key fields nothing counts as a duplicate: add_line then always appends, and
    // delete_line deletes nothing.
    if (!t || !record || t->keyFieldCount == 0) return 0;
    return static_cast<uint16_t>(TbSearchRef(t, t->keyFieldCount, record));
}

int32_t AddASCIIRecord(TableInfo *t, const char *line, int32_t separator, int32_t mode) {
    if (!t || !line) return TB_ERR_NOT_FOUND;
    qrt::Scratch<uint8_t> image(t->recordSize + 1u);
    if (!image) return TB_ERR_NO_MEMORY;
    return qrt::add_line(t, line, std::strlen(line), {qrt::separator_of(separator), mode, false},
                         image.get());
}

int32_t DeleteASCIIRecord(int32_t client, TableInfo *t, const char *line, int32_t separator,
                          int32_t mode) {
    if (!t || !line) return TB_ERR_NOT_FOUND;
    qrt::Scratch<uint8_t> image(t->recordSize + 1u);
    if (!image) return TB_ERR_NO_MEMORY;
    return qrt::delete_line(client, t, line, std::strlen(line),
                            {qrt::separator_of(separator), mode, false}, image.get());
}

}  // extern "C"
