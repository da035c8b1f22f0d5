// The filter test: "EXDIR" excludes directories that contain one of its
// texts, "EXFILE" excludes files that match one of its patterns, and
// "INCLFILE" takes only files that match one of its patterns.
#include "core/filters.h"

#include "qrt32.h"

#include <cstring>
#include <string>

namespace tarvik {

namespace {

constexpr size_t kExtensionAt = 128;  // szExt begins at this byte of a pattern record

// A zero-ended text of a record, read no further than `width` bytes.
std::string text_at(const uint8_t *record, size_t at, size_t width) {
    if (!record || width == 0) return "";
    const char *text = reinterpret_cast<const char *>(record + at);
    return std::string(text, strnlen(text, width));
}

bool contains(const char *where, const std::string &what) { return std::strstr(where, what.c_str()) != nullptr; }

// A pattern matches when its name part contains "*" or occurs in the name,
// and its extension part contains "*" or occurs in the extension.
bool pattern_matches(TableInfo *table, uint16_t recno, const char *name, const char *extension) {
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(table, recno));
    size_t size = table->recordSize;
    std::string name_pattern = text_at(record, 0, size < kExtensionAt ? size : kExtensionAt);
    std::string ext_pattern = size > kExtensionAt ? text_at(record, kExtensionAt, size - kExtensionAt) : "";
    bool name_ok = name_pattern.find('*') != std::string::npos || contains(name, name_pattern);
    bool ext_ok = ext_pattern.find('*') != std::string::npos || contains(extension, ext_pattern);
    return name_ok && ext_ok;
}

// Every record is looked at, even when the answer is known.
bool any_pattern_matches(TableInfo *table, const char *name, const char *extension) {
    bool matched = false;
    for (uint16_t i = 1; i <= TbGetNbRecs(table); ++i)
        matched = pattern_matches(table, i, name, extension) || matched;
    return matched;
}

bool directory_excluded(TableInfo *table, const char *directory) {
    bool excluded = false;
    size_t width = table->fieldCount ? static_cast<size_t>(table->fieldSizes[0]) : 0;
    for (uint16_t i = 1; i <= TbGetNbRecs(table); ++i) {
        const uint8_t *field = static_cast<const uint8_t *>(TbGetFieldAddress(table, i, 1));
        excluded = contains(directory, text_at(field, 0, width)) || excluded;
    }
    return excluded;
}

}  // namespace

bool PassesFilters(int32_t base_cursor, const char *directory, const char *name, const char *extension) {
    TableInfo *exdir = GetTableInfo(base_cursor, "EXDIR");
    if (exdir && TbGetNbRecs(exdir) > 0 && directory_excluded(exdir, directory)) return false;
    TableInfo *exfile = GetTableInfo(base_cursor, "EXFILE");
    if (exfile && TbGetNbRecs(exfile) > 0 && any_pattern_matches(exfile, name, extension)) return false;
    TableInfo *inclfile = GetTableInfo(base_cursor, "INCLFILE");
    if (inclfile && !any_pattern_matches(inclfile, name, extension)) return false;
    return true;
}

}  // namespace tarvik
