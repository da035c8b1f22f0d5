// Field values as text: stored bytes to text and text to stored bytes for
// every kind of type, the text buffer rules, the checks of the value
// operations, and the record-image conversions.
#include "test_support.h"

#include <cmath>
#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

template <typename T>
std::string raw(T value) {
    // The bytes are taken in the machine's own order, as the table stores them: on a little-endian
    // machine raw<int32_t>(-5) is FB FF FF FF.
    return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}

// Takes numbers so that 200 needs no cast, and keeps zero bytes, at which a string built from a
// literal would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The alphabet repeats after 26, so a text that is cut or shifted by a few places no longer
// matches. letters(30) ends in "abcd".
std::string letters(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>('a' + i % 26));
    return out;
}

// What a text operation wrote into an n-byte buffer.
struct Written {
    // The operation's own answer, kept apart from the text because some calls succeed without
    // writing anything.
    int32_t result;
    std::string text;  // up to the first NUL, or all n bytes
    bool terminated;
};

// Runs write on a buffer of n bytes filled with '#', and checks that nothing
// past the n bytes changed.
template <typename Write>
Written written(int32_t n, Write write) {
    // The 8 extra bytes catch a write past the end, and the fill shows which of the n bytes were
    // left alone.
    std::vector<char> buffer(static_cast<size_t>(n) + 8, '#');
    Written w;
    w.result = write(buffer.data());
    for (size_t i = static_cast<size_t>(n); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << "written past " << n << " bytes";
    // Bounded by n because a text that fills the buffer has no terminator. With n at 0 the length
    // is 0 and terminated stays false.
    size_t length = strnlen(buffer.data(), static_cast<size_t>(n));
    w.text.assign(buffer.data(), length);
    w.terminated = length < static_cast<size_t>(n);
    return w;
}

// What Written::text holds when nothing was written: with no zero byte in the buffer, the n fill
// characters come back whole.
std::string untouched(int32_t n) { return std::string(static_cast<size_t>(n), '#'); }

// Most tests put raw bytes or a text into the single record of table V and read it back in the
// other form. get_value returns the text with the buffer checks applied, and stored returns the
// record's bytes.
class Values : public EngineTest {
protected:
    // The one-field table "V" of that type, holding one record of the bytes.
    static TableInfo *one_field(const char *type, const std::string &content = "") {
        // Lets a test call this repeatedly with different types. The pointer from an earlier call
        // is then out of use. On the first call there is nothing to close, so the result is not
        // checked.
        CloseTable(7, "V");
        EXPECT_EQ(define(7, "V", {"F"}, {type}), 0) << type;
        EXPECT_EQ(OpenTable(7, "V", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(7, "V");
        std::string record = content;
        // Short content is padded with zero bytes and long content is cut, so a caller can pass
        // the same 24 bytes for every type.
        record.resize(t->recordSize, '\0');
        EXPECT_EQ(TbAddRecord(t, record.data(), t->recordSize, TB_ADD_LAST), 0);
        // Cleared after the setup so that a later 1 can come only from the operation under test.
        t->modified = 0;
        return t;
    }

    static Written get_value(TableInfo *t, int32_t field, int32_t recno, int32_t n) {
        // The same n sets the guard limit and is the size told to TbGetValue, so a write beyond
        // the told size is caught.
        return written(n, [&](char *out) { return TbGetValue(t, field, recno, out, n); });
    }

    static std::string stored(TableInfo *t) {
        return std::string(static_cast<const char *>(TbGetRecordAddress(t, 1)), t->recordSize);
    }
};

// Types that have no name in use, by their first three letters.
constexpr const char *kChar = "CHAR";      // 204
// The number beside a constant is the sum of the codes of its first three letters: R 82 + E 69 + A
// 65 = 216. Other names with the same sum would be taken for the same type.
constexpr const char *kReal = "REAL";      // 216
constexpr const char *kInt218 = "DAU16";   // 218
constexpr const char *kInt226 = "WCHAR";   // 226
constexpr const char *kByte224 = "BOOL";   // 224
constexpr const char *kFloat = "FLOAT";    // 225
// S 83 + I 73 + N 78 and S 83 + H 72 + O 79 both give 234, so the sum alone cannot tell this
// 4-byte real from the 2-byte SHORT.
constexpr const char *kSingle = "SINGLE";  // 234, second letter I
constexpr const char *kDouble = "DOUBLE";  // 232
constexpr const char *kShort = "SHORT";    // 234, letters S and H

// ---- Stored bytes to text -------------------------------------------------------

TEST_F(Values, StoredValuesAsText) {
    // The bytes FF FF read as 65535 or as -1 depending on the type: of the 2-byte types here,
    // SHORT alone is signed. Text fields end at a zero byte or at the field's size, and counted
    // strings at their length byte or at the size, whichever is less. A length byte of 200 in
    // STRING5 therefore gives 5 characters.
    const struct {
        const char *type;
        std::string content;
        const char *text;
    } cases[] = {
        {"WORD", bytes({0xFF, 0xFF}), "65535"},
        {"INTEGER", bytes({0xFF, 0xFF}), "65535"},  // 16-bit codes read unsigned
        {kInt218, bytes({0xFF, 0xFF}), "65535"},
        {kInt226, bytes({0x00, 0x80}), "32768"},
        {kShort, bytes({0xFF, 0xFF}), "-1"},
        {"LONG", raw<int32_t>(-5), "-5"},
        {"LONGINT", raw<int32_t>(2147483647), "2147483647"},
        {"BYTE", bytes({200}), "200"},
        {kByte224, bytes({255}), "255"},
        {kChar, "x", "x"},
        {kChar, bytes({0}), ""},
        {kReal, bytes({0x82, 0, 0, 0, 0, 0xA0}), "-2.5"},
        {kReal, bytes({0}), "0."},
        {"CSTRING8", "abc", "abc"},
        {"CSTRING8", "abcdefgh", "abcdefgh"},  // fills the field: no terminator stored
        {"BUFFBYTE6", "xyz", "xyz"},
        {"STRING5", bytes({3}) + "abc", "abc"},
        {"PSTRING5", bytes({0}) + "abc", ""},
        {"STRING5", bytes({200}) + "abcde", "abcde"},  // never beyond the field
    };
    for (const auto &c : cases) {
        TableInfo *t = one_field(c.type, c.content);
        // 32 bytes leave room behind the longest text here, so a terminator is expected in each
        // case.
        Written w = get_value(t, 1, 1, 32);
        EXPECT_EQ(w.result, 0) << c.type;
        EXPECT_EQ(w.text, c.text) << c.type;
        EXPECT_TRUE(w.terminated) << c.type;
    }
}

TEST_F(Values, RealsWithSevenSignificantDigits) {
    // Trailing zeros are dropped but the point stays. Exponents from -1 to 6 are written in fixed
    // form, others with an e. The exponent is chosen after rounding: 9999999.6 rounds to 10000000
    // at seven digits, its exponent becomes 7, and the text is 1.e+07.
    const struct {
        double value;
        const char *text;
    } doubles[] = {
        {3, "3."},
        {0, "0."},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {0.1234567, "0.1234567"},  // exponent -1: still fixed
        {0.05, "5.e-02"},
        {1234567, "1234567."},  // exponent 6: still fixed
        {12345678, "1.234568e+07"},
        {123456.75, "123456.8"},
        {9999999.6, "1.e+07"},  // rounds up into the next exponent
        {1e10, "1.e+10"},
        {-3.25e-5, "-3.25e-05"},
        {1e-300, "1.e-300"},
    };
    for (const auto &c : doubles) {
        EXPECT_EQ(get_value(one_field(kDouble, raw(c.value)), 1, 1, 32).text, c.text) << c.value;
    }
    // 0.1f is not exactly 0.1, but the difference lies beyond the seventh digit. 16777216 has
    // eight digits and is rounded to 1.677722e+07.
    const struct {
        float value;
        const char *text;
    } floats[] = {
        {3.0f, "3."}, {0.1f, "0.1"}, {-2.5f, "-2.5"}, {16777216.0f, "1.677722e+07"},
        {3.4028235e38f, "3.402823e+38"}, {1e-3f, "1.e-03"},
    };
    for (const auto &c : floats) {
        EXPECT_EQ(get_value(one_field(kFloat, raw(c.value)), 1, 1, 32).text, c.text) << c.value;
        // SINGLE shares its sum with SHORT, so this would fail if it were read as a 2-byte
        // integer.
        EXPECT_EQ(get_value(one_field(kSingle, raw(c.value)), 1, 1, 32).text, c.text) << c.value;
    }
}

TEST_F(Values, TextIsCutToTheBufferWithoutATerminator) {
    // A terminator is written only where a byte is left for it: 65535 fills 5 bytes without one
    // and gets it at 6. The text is cut, not rounded, so 3 bytes give 655, which looks like a
    // number but is another value.
    const struct {
        const char *type;
        std::string content;
        int32_t n;
        const char *text;
        bool terminated;
    } cases[] = {
        {"WORD", bytes({0xFF, 0xFF}), 3, "655", false},
        {"WORD", bytes({0xFF, 0xFF}), 5, "65535", false},
        {"WORD", bytes({0xFF, 0xFF}), 6, "65535", true},
        {"WORD", bytes({0xFF, 0xFF}), 0, "", false},
        {kReal, bytes({0x72, 0xC6, 0xF9, 0x9B, 0x50, 0x88}), 4, "-3.2", false},  // -3.25e-05
        {kReal, bytes({0x72, 0xC6, 0xF9, 0x9B, 0x50, 0x88}), 9, "-3.25e-05", false},
        {kDouble, raw(-3.25e-5), 2, "-3", false},
        {"CSTRING8", "abcdefgh", 8, "abcdefgh", false},
        {"STRING5", bytes({5}) + "abcde", 5, "abcde", false},
        {kChar, "x", 1, "x", false},
    };
    for (const auto &c : cases) {
        Written w = get_value(one_field(c.type, c.content), 1, 1, c.n);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.text, c.text) << c.type << " n=" << c.n;
        EXPECT_EQ(w.terminated, c.terminated) << c.type << " n=" << c.n;
    }
}

// For every type, every small n: nothing is written past the n bytes (the
// check is inside written()).
TEST_F(Values, SmallBuffersAreNeverOverrun) {
    // The sizes from 0 to 24 run across the full length of each text.
    const char *types[] = {kChar,  kReal,  kInt218,  "INTEGER", "WORD",     "LONG",   kShort,
                           "BYTE", kFloat, kDouble,  "CSTRING20", "STRING20", "BUFFBYTE20"};
    for (const char *type : types) {
        // High bytes make long texts and bad lengths: as a LONG they read -2122219135, 11
        // characters, and as the length byte of STRING20 they claim 129.
        TableInfo *t = one_field(type, std::string(24, '\x81'));
        for (int32_t n = 0; n <= 24; ++n) EXPECT_EQ(get_value(t, 1, 1, n).result, 0) << type;
    }
}

TEST_F(Values, ReadingChecksTableFieldAndRecord) {
    TableInfo *t = one_field("WORD", raw<uint16_t>(7));
    // Field 0 answers TB_OK and yet writes nothing, so the answer alone does not promise a text.
    // Record 0 is reported as a bad field and not as a bad record number, which differs from
    // TbSetValue.
    const struct {
        TableInfo *table;
        int32_t field, recno, result;
    } cases[] = {
        {nullptr, 1, 1, TB_ERR_NOT_FOUND},
        {t, 0, 1, TB_OK},  // no field asked for: nothing written
        {t, 2, 1, TB_ERR_BAD_FIELD},
        {t, 1, 0, TB_ERR_BAD_FIELD},
        {t, 1, 2, TB_ERR_RECNO},
    };
    for (const auto &c : cases) {
        Written w = get_value(c.table, c.field, c.recno, 8);
        EXPECT_EQ(w.result, c.result) << c.field << "/" << c.recno;
        EXPECT_EQ(w.text, untouched(8));
    }
    EXPECT_EQ(TbGetValue(t, 1, 1, nullptr, 8), TB_ERR_SIZE);
    // A field of size 0 has no value.
    TableInfo *empty = one_field("CSTRINGX");
    // CSTRINGX has no number behind the type's name, which leaves the field with size 0.
    EXPECT_EQ(get_value(empty, 1, 1, 8).result, TB_ERR_NOT_FOUND);
}

// ---- Text to stored bytes -----------------------------------------------------------

TEST_F(Values, TextAsStoredValues) {
    // The types treat numbers out of range differently. INTEGER stores 0 outside -32767 to 32767,
    // and WORD stores 0 for 65536. SHORT and BYTE keep the low bits: 70000 becomes 4464 and 300
    // becomes 44. LONG stops at its largest value. A number is read up to the first character that
    // does not fit, so 0x1F is 0, and the word inf is not taken as a real.
    const struct {
        const char *type;
        const char *text;
        std::string content;
    } cases[] = {
        {"INTEGER", "32767", raw<int16_t>(32767)},
        {"INTEGER", "32768", raw<int16_t>(0)},  // beyond the range: 0
        {"INTEGER", "-32767", raw<int16_t>(-32767)},
        {"INTEGER", "-32768", raw<int16_t>(0)},
        {"INTEGER", "12.9", raw<int16_t>(12)},  // read as a real, truncated
        {"INTEGER", "-12.9", raw<int16_t>(-12)},
        {"INTEGER", "1e3", raw<int16_t>(1000)},
        {kInt218, "40000", raw<int16_t>(0)},
        {kInt226, " 7", raw<int16_t>(7)},
        {"WORD", "65535", raw<uint16_t>(65535)},
        {"WORD", "65536", raw<uint16_t>(0)},
        {"WORD", "-1", raw<uint16_t>(65535)},
        {"WORD", "12.9", raw<uint16_t>(12)},  // read as an integer
        {kShort, "-2", raw<int16_t>(-2)},
        {kShort, "70000", raw<uint16_t>(70000 & 0xFFFF)},
        {"BYTE", "300", bytes({300 & 0xFF})},
        {kByte224, "-1", bytes({0xFF})},
        {"LONG", "abc", raw<int32_t>(0)},
        {"LONG", "-5", raw<int32_t>(-5)},
        {"LONG", "  +42kg", raw<int32_t>(42)},
        {"LONG", "99999999999", raw<int32_t>(2147483647)},
        {"LONG", "0x1F", raw<int32_t>(0)},
        {kFloat, "2.5", raw(2.5f)},
        {kSingle, "-0.1", raw(-0.1f)},
        {kFloat, "1e39", raw(HUGE_VALF)},
        {kDouble, "1e10", raw(1e10)},
        {kDouble, ".5", raw(0.5)},
        {kDouble, "inf", raw(0.0)},
        {kChar, "xyz", "x"},
        {kChar, "", bytes({0})},
        {kReal, "1", bytes({0x81, 0, 0, 0, 0, 0})},
        {kReal, "-2.5", bytes({0x82, 0, 0, 0, 0, 0xA0})},
        {"CSTRING8", "ab", std::string("ab") + std::string(6, '\0')},
        {"CSTRING8", "abcdefghij", "abcdefgh"},
        {"BUFFBYTE6", "abcdefgh", "abcdef"},
        {"PSTRING5", "hello world", bytes({5}) + "hello"},
        {"STRING5", "hi", bytes({2}) + "hi" + std::string(3, '\0')},
    };
    for (const auto &c : cases) {
        // The old bytes are not zero, so a setter that writes just the text and leaves the rest of
        // the field would be caught: "ab" in CSTRING8 must be followed by six zero bytes.
        TableInfo *t = one_field(c.type, std::string(8, '\x55'));
        // The answer is 0 even where the text is no number or is out of range; a caller does not
        // learn that 0 was stored in its place.
        EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, c.text, 0), 0) << c.type << " " << c.text;
        EXPECT_EQ(stored(t), c.content) << c.type << " " << c.text;
        EXPECT_EQ(t->modified, 1);
    }
}

TEST_F(Values, String20KeepsTwentyAndReadsBackCut) {
    TableInfo *t = one_field("STRING20");
    std::string thirty = letters(30);
    EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, thirty.c_str(), 0), 0);
    // The record is 21 bytes long: the length byte and the 20 characters it counts. The last ten
    // letters are gone.
    EXPECT_EQ(stored(t), bytes({20}) + thirty.substr(0, 20));
    Written w = get_value(t, 1, 1, 10);
    // The read is cut by the 10-byte buffer and not by the field, so the stored length of 20 must
    // not be trusted for copying.
    EXPECT_EQ(w.text, thirty.substr(0, 10));
    EXPECT_FALSE(w.terminated);
}

TEST_F(Values, CString20HoldsTwentyWithoutATerminator) {
    TableInfo *t = one_field("CSTRING20");
    std::string twenty_five = letters(25);
    EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, twenty_five.c_str(), 0), 0);
    // The text takes all 20 bytes, so code that looks for a zero byte in the record would run on
    // past the field. Reading has to stop at the field's size.
    EXPECT_EQ(stored(t), twenty_five.substr(0, 20));
    Written w = get_value(t, 1, 1, 64);
    EXPECT_EQ(w.text, twenty_five.substr(0, 20));
    EXPECT_TRUE(w.terminated);
}

// A length byte holds up to 255: longer strings keep what it can count, and
// lengths of 128 and more read back whole.
TEST_F(Values, LongStringsKeepTheirLength) {
    TableInfo *t = one_field("STRING200");
    // 150 is above 127, so a length byte taken as a signed character would turn negative.
    std::string text = letters(150);
    EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, text.c_str(), 0), 0);
    EXPECT_EQ(get_value(t, 1, 1, 300).text, text);
    t = one_field("PSTRING300");
    text = letters(300);
    EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, text.c_str(), 0), 0);
    // The cast is needed because a plain char may be signed, and 255 would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(stored(t)[0]), 255);
    // The field has room for the 300 letters, but the last 45 cannot be counted and do not come
    // back.
    EXPECT_EQ(get_value(t, 1, 1, 400).text, text.substr(0, 255));
}

TEST_F(Values, WritingChecksTableFieldAndRecord) {
    ASSERT_EQ(define(7, "W", {"Count", "Label"}, {"WORD", "CSTRING4"}), 0);
    ASSERT_EQ(OpenTable(7, "W", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(7, "W");
    // Two bytes for Count, holding 1 with the low byte first, then four for Label.
    const char record[6] = {1, 0, 'a', 'b', 'c', 0};
    ASSERT_EQ(TbAddRecord(t, record, 6, TB_ADD_LAST), 0);
    // A position other than 0 wins over the name: field 3 is refused although "Count" exists. With
    // position 0 the name decides, and an unknown or null name is not found.
    const struct {
        TableInfo *table;
        const char *name;
        int32_t field, recno, result;
    } cases[] = {
        {nullptr, "Count", 1, 1, TB_ERR_NOT_FOUND},  // nothing written is not success
        {t, "Nope", 0, 1, TB_ERR_NOT_FOUND},
        {t, nullptr, 0, 1, TB_ERR_NOT_FOUND},
        {t, "Count", 3, 1, TB_ERR_BAD_FIELD},
        {t, "Count", 1, 0, TB_ERR_RECNO},
        {t, "Count", 1, 2, TB_ERR_RECNO},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TbSetValue(c.table, c.name, c.field, c.recno, "9", 0), c.result) << c.field;
        // Each refused call must leave the whole record as it was, not just the field it was aimed
        // at.
        EXPECT_EQ(std::memcmp(TbGetRecordAddress(t, 1), record, 6), 0);
    }
    EXPECT_EQ(TbSetValue(t, "count", 0, 1, nullptr, 0), TB_ERR_SIZE);
    // By name, in any letter case, when the position is 0.
    EXPECT_EQ(TbSetValue(t, "LABEL", 0, 1, "xy", 0), 0);
    EXPECT_EQ(get_value(t, 2, 1, 8).text, "xy");
}

TEST_F(Values, ByNameOperationsFindTableAndField) {
    TableInfo *t = one_field("LONG", raw<int32_t>(-5));
    // Table and field are found in any letter case: v stands for V and f for F.
    EXPECT_EQ(SetValue(7, "v", "f", 0, 1, "123", 0), 0);
    // The field name may also carry its length in front, here 1. The literal is split because
    // \x01F would be read as one character, 0x1F.
    Written w = written(8, [](char *out) { return GetValue(7, "V", "\x01" "F", 0, 1, out, 8); });
    EXPECT_EQ(w.text, "123");
    // A null name is accepted when a position is given.
    w = written(8, [](char *out) { return GetValue(7, "V", nullptr, 1, 1, out, 8); });
    EXPECT_EQ(w.text, "123");
    // An unknown field name or table is an error, and writes nothing.
    w = written(8, [](char *out) { return GetValue(7, "V", "Nope", 0, 1, out, 8); });
    EXPECT_EQ(w.result, TB_ERR_NOT_FOUND);
    EXPECT_EQ(w.text, untouched(8));
    w = written(8, [](char *out) { return GetValue(7, "Missing", "F", 0, 1, out, 8); });
    EXPECT_EQ(w.result, TB_ERR_NOT_FOUND);
    EXPECT_EQ(w.text, untouched(8));
    EXPECT_EQ(SetValue(7, "V", "Nope", 0, 1, "1", 0), TB_ERR_NOT_FOUND);
    EXPECT_EQ(SetValue(7, "Missing", "F", 0, 1, "1", 0), TB_ERR_NOT_FOUND);
    // The refused calls have not disturbed the value set at the start.
    EXPECT_EQ(stored(t), raw<int32_t>(123));
}

// ---- Record-image conversions ----------------------------------------------------------

// The 1- and 2-byte integer types keep the low bits of an integer, without
// the range rules of TbSetValue; every other type stores what TbSetValue stores.
TEST_F(Values, RecordImageTextToBytes) {
    // The first byte of a type name is its length, so INTEGER has 7 in front. Literals are split
    // where the next letter is a hex digit, as the D of DAU16 or the B of BYTE. 40000 is kept in
    // an INTEGER here, while TbSetValue would store 0.
    const struct {
        const char *type;
        const char *text;
        std::string content;
    } cases[] = {
        {"\x07INTEGER", "40000", raw<uint16_t>(40000)},
        {"\x07INTEGER", "12.9", raw<int16_t>(12)},
        {"\x05" "DAU16", "-1", raw<uint16_t>(65535)},
        {"\x04WORD", "70000", raw<uint16_t>(70000 & 0xFFFF)},
        {"\x04" "BYTE", "300", bytes({300 & 0xFF})},
        {"\x04LONG", "-5", raw<int32_t>(-5)},
        {"\x06" "DOUBLE", "1e10", raw(1e10)},
        {"\x08" "CSTRING4", "abcdef", "abcd"},
        {"\x07STRING4", "ab", bytes({2}) + "ab" + std::string(2, '\0')},
        {"\x04REAL", "1", bytes({0x81, 0, 0, 0, 0, 0})},
        {"WORD", "7", raw<uint16_t>(7)},  // the other name form too
    };
    for (const auto &c : cases) {
        // Exactly as long as the expected bytes and filled with 0x55, so bytes that the conversion
        // leaves out stay visible.
        std::string value(c.content.size(), '\x55');
        EXPECT_EQ(LPSTRToQRTData(c.text, &value[0], c.type), 0);
        EXPECT_EQ(value, c.content) << c.type << " " << c.text;
    }
    // A type without a rule leaves the bytes as they were.
    std::string value(4, '\x55');
    // The answer is 0 although nothing was converted, so an unknown type goes unreported.
    EXPECT_EQ(LPSTRToQRTData("12", &value[0], "\x04ZZZZ"), 0);
    EXPECT_EQ(value, std::string(4, '\x55'));
    EXPECT_EQ(LPSTRToQRTData(nullptr, &value[0], "WORD"), TB_ERR_SIZE);
}

// QRTDataToLPSTR writes what TbGetValue writes for a field of that type.
TEST_F(Values, RecordImageBytesToTextMatchTheTable) {
    const struct {
        const char *type;
        std::string content;
    } cases[] = {
        {"INTEGER", bytes({0xFF, 0xFF})},
        {kShort, bytes({0xFF, 0xFF})},
        {"LONG", raw<int32_t>(-5)},
        {"BYTE", bytes({200})},
        {kFloat, raw(0.1f)},
        {kDouble, raw(-3.25e-5)},
        {kReal, bytes({0x81, 0, 0, 0, 0, 0})},
        {kChar, "q"},
        {"CSTRING8", "abcdefgh"},
        {"STRING5", bytes({9}) + "abcde"},
    };
    for (const auto &c : cases) {
        TableInfo *t = one_field(c.type, c.content);
        // The table's own text is the measure here, so the two paths are held together even if the
        // text form should change.
        std::string from_table = get_value(t, 1, 1, 32).text;
        TbName type;
        // GetType delivers the type's name in the form that the conversion accepts.
        ASSERT_GT(GetType(t, nullptr, 1, type), 0);
        // The conversion is told no buffer size, so the caller must provide enough room; 32 bytes
        // exceed the longest text here and its terminator.
        char text[32];
        EXPECT_EQ(QRTDataToLPSTR(text, c.content.data(), type), 0);
        EXPECT_EQ(std::string(text), from_table) << c.type;
    }
    char text[32] = "untouched";
    EXPECT_EQ(QRTDataToLPSTR(text, "\x01\x02", "\x04ZZZZ"), 0);
    EXPECT_STREQ(text, "untouched");
}

TEST_F(Values, RecordImageFieldsAsText) {
    ASSERT_EQ(define(7, "R", {"Id", "Label"}, {"INTEGER", "CSTRING6"}), 0);
    // The table is defined but not opened. The image functions need just its field layout, which
    // the definition already provides.
    TableInfo *t = GetTableInfo(7, "R");
    // As large as one record: 2 bytes for Id and 6 for Label.
    char image[8];
    std::memset(image, '\x55', sizeof image);
    EXPECT_EQ(TbSetRecBuffValue(t, 1, image, "40000"), 0);
    EXPECT_EQ(TbSetRecBuffValue(t, 2, image, "abc"), 0);
    // 40000 is kept whole, so image fields follow the low-bit rule of LPSTRToQRTData. Label starts
    // at byte 2 and is filled up with zeros.
    EXPECT_EQ(std::string(image, 8), raw<uint16_t>(40000) + "abc" + std::string(3, '\0'));
    char text[16];
    EXPECT_EQ(TbGetRecBuffValue(t, 1, image, text), 0);
    EXPECT_STREQ(text, "40000");
    EXPECT_EQ(TbGetRecBuffValue(t, 2, image, text), 0);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(TbGetNbRecs(t), 0);  // only the caller's image was involved
    std::strcpy(text, "untouched");
    // Field 3, field 0 and a null table share one error code here, whereas TbGetValue answers
    // TB_ERR_BAD_FIELD for a position past the last field.
    EXPECT_EQ(TbGetRecBuffValue(t, 3, image, text), TB_ERR_NOT_FOUND);
    EXPECT_EQ(TbSetRecBuffValue(t, 0, image, "1"), TB_ERR_NOT_FOUND);
    EXPECT_EQ(TbGetRecBuffValue(nullptr, 1, image, text), TB_ERR_NOT_FOUND);
    EXPECT_STREQ(text, "untouched");
}

// ---- The 6-byte real in a table -----------------------------------------------------------

TEST_F(Values, RealFieldsRoundTripThroughText) {
    // The texts are already in the form the engine writes, so they can be compared as they are.
    // The last two lie close to 2 to the power of 127 and of -128, the ends of the range of a
    // 6-byte real.
    const char *texts[] = {"0.", "1.", "-1.", "0.5", "1.e+10", "-3.25e-05", "1.701412e+38",
                           "2.938736e-39"};
    TableInfo *t = one_field(kReal);
    for (const char *text : texts) {
        // The same record is overwritten in each round, so nothing of the previous value may
        // survive in its six bytes.
        EXPECT_EQ(TbSetValue(t, nullptr, 1, 1, text, 0), 0);
        EXPECT_EQ(get_value(t, 1, 1, 32).text, text);
    }
}

}  // namespace
