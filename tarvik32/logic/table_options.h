// The table size settings: the initial size of a list table and its growth,
// in records.  Kept in section "QRT32" of the settings file, keys
// "MaxRecords" and "Growth", as decimal text.
#ifndef TARVIK_TABLE_OPTIONS_H
#define TARVIK_TABLE_OPTIONS_H

#include <cstdint>
#include <string>

namespace tarvik {

// The settings file, a bare name: the system's profile functions keep it in
// the Windows directory.
constexpr const char *kSettingsFile = "tarvik.ini";

struct TableOptions {
    uint16_t initial_size = 5000;
    uint16_t growth = 100;
};

// The two values as the settings file holds them (defaults "5000" and "100"
// for what is missing), at most 127 characters each.
struct TableOptionTexts {
    std::string initial_size;
    std::string growth;
};

TableOptionTexts read_table_option_texts(const char *settings_file);
// Writes both values as decimal text; false when the file could not be written.
bool write_table_options(const char *settings_file, const TableOptions &options);

// Texts from the settings file: read as signed decimal numbers from their
// leading digits (text that is no number counts 0), low 16 bits kept.
TableOptions options_from_file_texts(const TableOptionTexts &texts);
// Entries of the settings dialog: each must be a whole unsigned decimal
// number, else that field's default is taken; low 16 bits kept.
TableOptions options_from_entries(const std::string &initial_size, const std::string &growth);

// A number field of the settings dialog: how the refusal names it and the
// range it takes.
struct NumberField {
    const char *name;
    int64_t minimum;
    int64_t maximum;
};
constexpr NumberField kInitialSizeField{"Initial table size / records", 0, 65535};
constexpr NumberField kGrowthField{"Table growth / records", 0, 65535};

// An entry that is a whole number (an optional minus sign, digits, blanks
// around them) outside the field's range is refused, never wrapped: the
// refusal's text.  "" when the entry may be stored -- a number in range, or
// no number at all, which stores the field's default.
std::string out_of_range_text(const NumberField &field, const std::string &entry);

// The number rules themselves.
uint16_t leading_number_low16(const std::string &text);
uint16_t whole_unsigned_low16(const std::string &text, uint16_t fallback);

}  // namespace tarvik

#endif
