// Upper-casing a loaded list as a scan upper-cases a tree.
#include "compare/list_case.h"

#include "compare/file_tables.h"
#include "compare/list_path.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace compare {

namespace {

// Looks for ASCII letters only, so a text whose sole small letters are accented ones counts as
// upper case and is not folded.
bool has_lower_case(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool list_has_lower_case(const FileList &list) {
    for (uint32_t d = 0; d < list.directory_count(); ++d)
        if (has_lower_case(list.directory_text(d))) return true;
    for (uint32_t p = 1; p <= list.size(); ++p)
        if (has_lower_case(list.name(p))) return true;
    return false;
}

// A field's text up to its NUL, upper-cased in place; the width keeps the NUL.
bool fold_field(char *field, size_t width) {
    std::string text(field_view(field, width));
    if (!has_lower_case(text)) return false;
    make_upper_case(text);
    std::memcpy(field, text.data(), text.size());
    return true;
}

}  // namespace

void fold_list_case(FileList &list) {
    if (!list_has_lower_case(list)) return;
    FileList folded;
    bool in_order = true;
    // Holds the folded record before this one; it has no value until the first pass ends, hence
    // the p > 1 test.
    FileRecord previous;
    for (uint32_t p = 1; p <= list.size(); ++p) {
        FileRecord r = list.record(p);
        fold_field(r.szFileName, sizeof r.szFileName);
        fold_field(r.szPath, sizeof r.szPath);
        if (p > 1 && key_before(r, previous)) in_order = false;
        folded.add(r, list.found_name(p), list.found_directory(p));
        previous = r;
    }
    // Read before the move, which replaces the list together with its sorted state.
    const bool was_sorted = list.sorted();
    list = std::move(folded);
    if (was_sorted && !in_order)
        list.sort();
    else
        list.keep_added_order(was_sorted);
}

void fold_table_case(int32_t cursor, const char *table) {
    TableInfo *info = GetTableInfo(cursor, table);
    // The record size is the test for the file-table layout; a table of another size is left
    // alone.
    if (!info || info->recordSize != sizeof(FileRecord)) return;
    bool changed = false;
    // With 65535 records the 16-bit n wraps to 0 after the last one, and the second test ends the
    // loop there.
    for (uint16_t n = 1, count = TbGetNbRecs(info); n <= count && n != 0; ++n) {
        auto *r = static_cast<FileRecord *>(TbGetRecordAddress(info, n));
        if (!r) continue;
        // The single | has no short circuit, and the fold stands first, so both fields are folded
        // whatever changed already holds.
        changed = fold_field(r->szFileName, sizeof r->szFileName) | changed;
        changed = fold_field(r->szPath, sizeof r->szPath) | changed;
    }
    if (changed && info->sortOrder == TB_SORT_ASC && info->keyFieldCount >= 2) SortTable(cursor, table, TB_SORT_ASC, 2);
}

}  // namespace compare
