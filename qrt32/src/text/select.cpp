// Selection: the records of one table for which a list of conditions holds,
// copied into another table.
#include "src/tables/compare.h"
#include "src/engine/engine.h"
#include "src/tables/fields.h"

#include <cstring>

namespace {

// The text an operator byte of QRTSelect stands for.
void operator_text(char byte, char out[3]) {
    // The three codes expand to two-character operators, each copied with its NUL, which fills
    // out[3] exactly. Any other byte becomes a one-character string for bOperatorTest to judge.
    switch (static_cast<unsigned char>(byte)) {
    case 121: std::memcpy(out, "<=", 3); break;
    case 122: std::memcpy(out, ">=", 3); break;
    case 124: std::memcpy(out, "<>", 3); break;
    default:
        out[0] = byte;
        out[1] = '\0';
        break;
    }
}

// Judges r by the sum of the operator characters read so far: 60, 61 and 62 are the ASCII codes of
// "<", "=" and ">", and 121 is 60 + 61. A sum without a case proves nothing, so bOperatorTest goes
// on to the next character.
bool running_sum_test(int32_t sum, int32_t r) {
    switch (sum) {
    case 60: return r < 0;
    case 61: return r == 0;
    case 62: return r > 0;
    case 121: return r <= 0;
    case 122: return r >= 0;
    case 124: return r != 0;
    default: return false;
    }
}

// The list of conditions against one source record, read left to right.
bool conditions_hold(TableInfo *t, const uint8_t *values, const uint8_t *record, int32_t m,
                     const uint16_t *fields, const char *operators, const char *connectives) {
    // With no usable condition truth stays true, so m = 0 selects every record.
    bool truth = true, first = true;
    // The three lists count from 1: element 0 is never read, and each needs m + 1 elements.
    for (int32_t j = 1; j <= m; ++j) {
        uint16_t f = fields[j];
        // A skipped condition leaves first set, so the next valid one still starts the result and
        // its connective goes unread.
        if (!qrt::is_field(t, f)) continue;
        int32_t offset = qrt::field_offset(t, f);
        // values is laid out like a source record, each value at its field's own offset. Two
        // conditions on one field therefore compare against the same value.
        int32_t r = tMemCmp(values + offset, record + offset, qrt::field_type(t, f),
                            qrt::field_size(t, f));
        char op[3];
        operator_text(operators[j], op);
        bool holds = bOperatorTest(op, r) != 0;
        // There is no precedence: true O true A false gives (true O true) A false, which is false.
        truth = first ? holds : bLogicalFields(truth, holds, connectives[j]) != 0;
        first = false;
    }
    return truth;
}

}  // namespace

extern "C" {

int32_t bOperatorTest(const char *op, int32_t r) {
    if (!op) return 0;
    static const struct {
        const char *text;
        bool (*test)(int32_t);
    } kNamed[] = {
        {"<", [](int32_t v) { return v < 0; }},   {"=", [](int32_t v) { return v == 0; }},
        {">", [](int32_t v) { return v > 0; }},   {"<=", [](int32_t v) { return v <= 0; }},
        {">=", [](int32_t v) { return v >= 0; }}, {"<>", [](int32_t v) { return v != 0; }},
        {"!=", [](int32_t v) { return v != 0; }},
    };
    // An exact match answers at once, so the summing below sees only other spellings.
    for (const auto &named : kNamed)
        if (std::strcmp(op, named.text) == 0) return named.test(r) ? 1 : 0;
    int32_t sum = 0;
    // "=<" with r = -1: the sum 61 asks r == 0 and fails, then 121 asks r <= 0 and answers 1.
    for (const char *c = op; *c; ++c) {
        sum += *c;
        if (running_sum_test(sum, r)) return 1;
    }
    return 0;
}

// Only the low byte counts, and only capital A and O. Any other connective makes the result false
// up to that point, though a later O can still turn it true.
int32_t bLogicalFields(int32_t left, int32_t right, int32_t connective) {
    switch (static_cast<char>(connective & 0xFF)) {
    case 'A': return left && right ? 1 : 0;
    case 'O': return left || right ? 1 : 0;
    default: return 0;
    }
}

int32_t QRTSelect(int32_t client, const char *source, const char *target, const void *values,
                  int32_t m, const uint16_t *fields, const char *operators,
                  const char *connectives) {
    TableInfo *from = GetTableInfo(client, source);
    TableInfo *to = GetTableInfo(client, target);
    if (!from || !to) return TB_ERR_NO_TABLE;
    if (from == to) return TB_ERR_OPEN_STATE;  // emptying the target would lose the source
    // Arguments are checked before the reset, so a refused call leaves the target's records alone.
    // Null lists are fine when m is 0, since no condition is read.
    if (m > 0 && (!values || !fields || !operators || !connectives)) return TB_ERR_SIZE;
    int32_t reset = TbResetTable(to);
    if (reset != TB_OK) return reset;
    // The target's record size is copied from a zeroed image, whatever the
    // source's layout.
    qrt::Scratch<uint8_t> image(to->recordSize > from->recordSize ? to->recordSize
                                                                  : from->recordSize);
    // By now the target has been reset, so this failure leaves it without its former records.
    if (!image) return TB_ERR_NO_MEMORY;
    int32_t result = TB_OK;
    const uint8_t *value_record = static_cast<const uint8_t *>(values);
    for (uint32_t i = 1; i <= from->recordCount; ++i) {
        const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(from, i));
        if (!record) break;
        if (!conditions_hold(from, value_record, record, m, fields, operators, connectives))
            continue;
        // From a 20-byte source into a 32-byte target, bytes 20 to 31 stay zero for every record,
        // because each copy overwrites only the first 20.
        std::memcpy(image.get(), record, from->recordSize);
        result = TbAddRecord(to, image.get(), to->recordSize, TB_ADD_LAST);
    }
    return result;
}

}  // extern "C"
