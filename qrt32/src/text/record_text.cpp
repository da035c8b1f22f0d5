// Records and field names as delimited text.
#include "src/text/record_text.h"

#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/tables/types.h"
#include "src/tables/value_text.h"

#include <cstring>

namespace {

// Writes line into a caller's buffer of room bytes (0: as large as needed),
// after what it holds already; answers false when the line had to be cut.
bool append_to_buffer(char *text, size_t room, const std::string &line) {
    size_t used = std::strlen(text);
    size_t length = line.size();
    bool whole = true;
    if (room > 0) {
        size_t free = room > used ? room - used - 1 : 0;
        if (length > free) {
            length = free;
            whole = false;
        }
    }
    std::memcpy(text + used, line.data(), length);
    text[used + length] = '\0';
    return whole;
}

}  // namespace

namespace qrt {

// The text of each field as TbGetValue gives it, read straight from the
// stored record (no copy of each value on the way).
int32_t append_record_text(TableInfo *t, uint16_t recno, char separator, std::string &line) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(t, recno));
    if (!record || recno == 0) return t->fieldCount ? TB_ERR_RECNO : TB_OK;
    // Numbers need up to 30 characters whatever their size; text needs its size.
    char small[32];
    std::string large;
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        uint16_t size = field_size(t, f);
        size_t width = size <= 10 ? 30 : size;
        char *field_text = small;
        if (width + 2 > sizeof small) {
            large.assign(width + 2, '\0');
            field_text = &large[0];
        }
        field_text[0] = '\0';
        value_to_text(type_kind(field_type(t, f)), record + field_offset(t, f), size, field_text,
                      width);
        line.append(field_text, strnlen(field_text, width));
        if (f < t->fieldCount) line.push_back(separator);
    }
    return TB_OK;
}

}  // namespace qrt

extern "C" {

int32_t TbGetASCIIRecord(TableInfo *t, int32_t recno, char *text, int32_t, int32_t separator) {
    if (!t) return TB_OK;
    if (!text) return TB_ERR_SIZE;
    text[0] = '\0';
    std::string line;
    int32_t result = qrt::append_record_text(t, qrt::low16(recno), qrt::separator_of(separator), line);
    append_to_buffer(text, 0, line);
    return result;
}

int32_t _TbRecordToASCII(TableInfo *t, int32_t recno, char *text, int32_t size,
                         int32_t separator) {
    if (!t) return TB_OK;
    if (!text) return TB_ERR_SIZE;
    std::string line;
    int32_t result = qrt::append_record_text(t, qrt::low16(recno), qrt::separator_of(separator), line);
    size_t room = size > 0 ? static_cast<size_t>(size) : 0;
    if (!append_to_buffer(text, room, line)) return TB_ERR_SIZE;
    return result;
}

// The names go out as the user knows them, without their slots' length byte.
int32_t TbGetASCIITableFLdNames(TableInfo *t, char *text, int32_t, int32_t separator) {
    if (!t) return TB_OK;
    if (!text) return TB_ERR_SIZE;
    int32_t result = TB_OK;
    std::string line;
    for (uint16_t f = 1; f <= t->fieldCount; ++f) {
        TbName slot = {};
        if (GetFldName(t, f, slot) != TB_OK) result = TB_ERR_NOT_FOUND;
        char name[TB_NAME_SLOT];
        qrt::plain_name(slot, name, sizeof name);
        line += name;
        if (f < t->fieldCount) line.push_back(qrt::separator_of(separator));
    }
    append_to_buffer(text, 0, line);
    return result;
}

}  // extern "C"
