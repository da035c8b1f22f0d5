// Walking a run of records with equal keys: each step compares the record
// last delivered with the next one on the first k fields.
#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/text/record_text.h"

namespace {

// The next record of the run, or null when the run has ended.  Position 0
// stands for record 1 compared with itself.
const uint8_t *next_in_run(TableInfo *t, int32_t k, uint16_t position) {
    if (position == UINT16_MAX) return nullptr;
    const void *current = TbGetRecordAddress(t, position);
    const void *next = TbGetRecordAddress(t, position + 1);
    if (!current || !next) return nullptr;
    if (qrt::low16(k) > 0 && CmpRecords(t, qrt::low16(k), current, next, 0) != 0) return nullptr;
    return static_cast<const uint8_t *>(next);
}

}  // namespace

extern "C" {

int32_t _TbGetNextRecord(TableInfo *t, int32_t k, uint16_t *position, void *record) {
    if (!t || !position) return TB_ERR_NO_TABLE;
    if (!next_in_run(t, k, *position)) return TB_ERR_NOT_FOUND;
    int32_t result = TbGetRecord(t, *position + 1, record, t->recordSize);
    ++*position;
    return result;
}

void *_TbGetNextRecordAddress(TableInfo *t, int32_t k, uint16_t *position) {
    if (!t || !position) return nullptr;
    const uint8_t *next = next_in_run(t, k, *position);
    if (!next) return nullptr;
    ++*position;
    return const_cast<uint8_t *>(next);
}

int32_t _TbGetNextASCIIRecord(TableInfo *t, int32_t k, uint16_t *position, char *text,
                              int32_t ignored, int32_t separator) {
    if (!t || !position) return TB_ERR_NO_TABLE;
    if (!next_in_run(t, k, *position)) return TB_ERR_NOT_FOUND;
    int32_t result = TbGetASCIIRecord(t, *position + 1, text, ignored, separator);
    ++*position;
    return result;
}

}  // extern "C"
