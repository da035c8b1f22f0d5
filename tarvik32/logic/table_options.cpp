// The table size settings and their range rules.
#include "logic/table_options.h"

#include <cctype>
#include <cstdio>

#include "platform/platform.h"

namespace tarvik {

namespace {

constexpr const char *kSection = "QRT32";
constexpr const char *kInitialSizeKey = "MaxRecords";
constexpr const char *kGrowthKey = "Growth";
// These texts repeat the member defaults of TableOptions, 5000 and 100; change both places
// together, or a missing key and an unusable dialog entry will give different sizes.
constexpr const char *kInitialSizeDefault = "5000";
constexpr const char *kGrowthDefault = "100";
constexpr size_t kMaxValueLength = 127;

// The cast matters: isspace is undefined for a negative char, which a letter beyond ASCII can be.
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string decimal(uint16_t value) {
    // Room for the five digits of 65535 and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

}  // namespace

// Stops at the first character that is no digit: "250x" gives 250, "x" gives 0, and "70000" wraps
// to 70000 - 65536 = 4464.
uint16_t leading_number_low16(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    // Takes one sign at most; after "--5" the second minus ends the number at 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // A signed 32-bit number: longer digit runs stay at the limit.
    int64_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at each digit also keeps the next multiplication by ten far inside 64 bits. The
        // negative limit is one larger, 2147483648, as for a signed 32-bit number.
        if (value > INT32_MAX) value = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    }
    int64_t number = negative ? -value : value;
    // The unsigned cast wraps modulo 2^32, so "-1" becomes 0xFFFFFFFF and then 65535.
    return static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFFu);
}

uint16_t whole_unsigned_low16(const std::string &text, uint16_t fallback) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size()) return fallback;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        // One character that is no digit, a sign included, drops the whole entry for the fallback,
        // where leading_number_low16 would keep the digits before it.
        if (!is_digit(text[i])) return fallback;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > UINT32_MAX) return fallback;  // no unsigned number any more
    }
    return static_cast<uint16_t>(value & 0xFFFFu);
}

// Follows blanks, sign, digits and blanks by position. "70000" is refused for a maximum of 65535
// and "-5" for a minimum of 0, while "12a" passes as no number.
std::string out_of_range_text(const NumberField &field, const std::string &entry) {
    size_t i = 0;
    while (i < entry.size() && is_blank(entry[i])) ++i;
    const size_t start = i;
    const bool negative = i < entry.size() && entry[i] == '-';
    if (negative) ++i;
    const size_t first_digit = i;
    int64_t value = 0;
    for (; i < entry.size() && is_digit(entry[i]); ++i) {
        value = value * 10 + (entry[i] - '0');
        // Capping prevents overflow on long digit runs; the range test still refuses them as long
        // as the field's maximum is below INT32_MAX.
        if (value > INT32_MAX) value = INT32_MAX;  // far out of range already
    }
    if (i == first_digit) return "";
    // Cut before the closing blanks are skipped, so the message quotes sign and digits only.
    const std::string number = entry.substr(start, i - start);
    while (i < entry.size() && is_blank(entry[i])) ++i;
    if (i != entry.size()) return "";
    if (negative) value = -value;
    if (value >= field.minimum && value <= field.maximum) return "";
    char text[160];
    // The precision shortens a long digit run to 24 characters, which keeps the range and the
    // closing sentence within the buffer.
    std::snprintf(text, sizeof text, "%s: %.24s is not a number from %lld to %lld. Nothing was stored.", field.name,
                  number.c_str(), static_cast<long long>(field.minimum), static_cast<long long>(field.maximum));
    return text;
}

TableOptionTexts read_table_option_texts(const char *settings_file) {
    TableOptionTexts texts;
    texts.initial_size = platform::profile_read(settings_file, kSection, kInitialSizeKey,
                                            kInitialSizeDefault, kMaxValueLength);
    texts.growth =
        platform::profile_read(settings_file, kSection, kGrowthKey, kGrowthDefault, kMaxValueLength);
    return texts;
}

bool write_table_options(const char *settings_file, const TableOptions &options) {
    // Both writes are made before their results are combined, so a failed first one does not keep
    // the second from being tried.
    bool size_written = platform::profile_write(settings_file, kSection, kInitialSizeKey,
                                            decimal(options.initial_size).c_str());
    bool growth_written =
        platform::profile_write(settings_file, kSection, kGrowthKey, decimal(options.growth).c_str());
    return size_written && growth_written;
}

TableOptions options_from_file_texts(const TableOptionTexts &texts) {
    TableOptions options;
    options.initial_size = leading_number_low16(texts.initial_size);
    options.growth = leading_number_low16(texts.growth);
    return options;
}

TableOptions options_from_entries(const std::string &initial_size, const std::string &growth) {
    // A fresh TableOptions supplies the fallbacks, field by field: "abc" and "200" give 5000 and
    // 200.
    const TableOptions defaults;
    TableOptions options;
    options.initial_size = whole_unsigned_low16(initial_size, defaults.initial_size);
    options.growth = whole_unsigned_low16(growth, defaults.growth);
    return options;
}

}  // namespace tarvik
