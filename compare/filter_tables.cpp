// The filter tables of the base file: made on the first store, filled from
// the dialog's texts, read back into them, written with the base.
#include "compare/filter_tables.h"

#include "compare/file_tables.h"
#include "compare/record_text.h"
#include "platform/platform.h"
#include "qrt32.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace compare {

namespace {

// Keeps the filter lists as records of in-memory tables and moves them between those tables and
// the dialog's texts. A head table under the cursor is the sign that a base exists, and both
// open_filter_base and store_filter_texts look for it before they open or make anything. A store
// parses the texts, makes the tables that are missing, then empties each table and adds one record
// per entry; a read turns the records back into entries and lines. Storing does not call for the
// file to be written: save_filter_base is a separate step that has to follow.
const TableField kHeadFields[] = {
    {"IdTable", "STRING20"}, {"DataFile", "STRING80"}, {"Flags", "INTEGER"},  {"NbField", "INTEGER"},
    {"OpenFlag", "INTEGER"}, {"CloseFlag", "INTEGER"}, {"MaxRecs", "INTEGER"}, {"SortFlag", "INTEGER"},
    {"SortFld", "INTEGER"},  {"XREFCHK", "LONGINT"},
};
const TableField kDirectoryFields[] = {{"szDir", "CSTRING256"}};
// szName must stay kPatternNameWidth bytes wide: patterns_of and store_patterns find the extension
// at that byte offset and do not ask the table for its field offsets.
const TableField kPatternFields[] = {{"szName", "CSTRING128"}, {"szExt", "CSTRING64"}};

// A member of the base: its table name, file name and fields.
struct Member {
    const char *table;
    const char *file;
    const TableField *fields;
    int32_t field_count;
};

const Member kExcludedDirectories{kExcludedDirectoriesTable, "EXDIR.DB", kDirectoryFields, 1};
const Member kExcludedFiles{kExcludedFilesTable, "EXFILE.DB", kPatternFields, 2};
const Member kIncludedFiles{kIncludedFilesTable, "INCLFILE.DB", kPatternFields, 2};

constexpr uint16_t kFirstCapacity = 16;  // records reserved when a table is made
constexpr int32_t kDirectoryField = 1;  // szDir, of "EXDIR"

// Passes on the first non-zero answer, from the definition or from the opening, so callers take 0
// alone as success.
intptr_t define_fields(int32_t cursor, const char *table, const TableField *fields, int32_t count) {
    intptr_t defined = define_memory_table(cursor, table, fields, static_cast<size_t>(count), kFirstCapacity);
    if (defined != 0) return defined;
    return OpenTable(cursor, table, TB_OPEN_NEW);
}

// Writes a length-prefixed text into a STRINGn field of n + 1 bytes.
void put_counted(uint8_t *field, size_t width, const char *text) {
    // The first byte holds the length, so a field of 21 bytes takes 20 characters and longer text
    // is cut to that.
    size_t length = std::strlen(text);
    if (length > width - 1) length = width - 1;
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text, length);
}

// Low byte first: 16 is stored as the bytes 16 and 0, and 258 as 2 and 1. Bits above the sixteenth
// are dropped.
void put_word(uint8_t *field, int32_t value) {
    field[0] = static_cast<uint8_t>(value & 0xFF);
    field[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The head record naming a member, laid out by the head table's own fields.
int32_t add_head_record(int32_t cursor, const Member &member) {
    TableInfo *head = GetTableInfo(cursor, kFilterHeadTable);
    if (!head) return TB_ERR_NOT_FOUND;
    // Zero-filled, so the fields not set below (OpenFlag, CloseFlag, SortFld and XREFCHK) are
    // stored as 0.
    std::vector<uint8_t> record(head->recordSize, 0);
    // Field numbers count from 1 in the order of kHeadFields, while the engine's arrays count from
    // 0.
    auto at = [&](int field) { return record.data() + head->fieldOffsets[field - 1]; };
    auto width = [&](int field) { return static_cast<size_t>(head->fieldSizes[field - 1]); };
    put_counted(at(1), width(1), member.table);
    put_counted(at(2), width(2), member.file);
    put_word(at(3), TB_STATIC_MEM);
    put_word(at(4), member.field_count);
    put_word(at(7), kFirstCapacity);
    put_word(at(8), TB_SORT_NONE);
    return TbAddRecord(head, record.data(), head->recordSize, TB_ADD_LAST);
}

// Makes a member table and lists it in the head table.
int32_t add_member(int32_t cursor, const Member &member) {
    intptr_t defined = define_fields(cursor, member.table, member.fields, member.field_count);
    // A failure stops before the head table is touched, so a table that could not be made is not
    // listed. A positive answer becomes TB_ERR_OPEN_STATE; a negative one passes through
    // unchanged.
    if (defined != 0) return defined > 0 ? TB_ERR_OPEN_STATE : static_cast<int32_t>(defined);
    // Without this check a second head record would name the same table.
    if (IsTableInBase(cursor, kFilterHeadTable, member.table)) return TB_OK;  // listed, but was not loaded
    return add_head_record(cursor, member);
}

// A fresh base: the head table and the three members.
bool create_base(int32_t cursor) {
    // The head table has to come first, because add_head_record looks it up to lay out each
    // member's record. The chain below stops at the first member that fails.
    if (define_fields(cursor, kFilterHeadTable, kHeadFields,
                      static_cast<int32_t>(std::size(kHeadFields))) != 0) return false;
    return add_member(cursor, kExcludedDirectories) == TB_OK && add_member(cursor, kExcludedFiles) == TB_OK &&
           add_member(cursor, kIncludedFiles) == TB_OK;
}

size_t field_width(const TableInfo *table, int field) {
    // A table with fewer fields than asked for gives 0, which makes store_directories refuse each
    // entry instead of writing outside a field.
    return field <= table->fieldCount ? static_cast<size_t>(table->fieldSizes[field - 1]) : 0;
}

std::vector<std::string> directories_of(TableInfo *table) {
    std::vector<std::string> directories;
    if (!table) return directories;
    size_t width = field_width(table, kDirectoryField);
    // The engine numbers records from 1, so the last one is the record count itself.
    for (uint16_t i = 1; i <= TbGetNbRecs(table); ++i) {
        const char *field = static_cast<const char *>(TbGetFieldAddress(table, i, kDirectoryField));
        if (field) directories.push_back(field_text(field, width));
    }
    return directories;
}

// szName is the first 128 bytes of a pattern record, szExt the rest.
std::vector<FilePattern> patterns_of(TableInfo *table) {
    std::vector<FilePattern> patterns;
    if (!table) return patterns;
    size_t size = table->recordSize;
    // A record shorter than 128 bytes is read only to its own end, and its extension stays empty.
    // With the layout made here, 192 bytes split into 128 for the name and 64 for the extension.
    size_t name_width = size < kPatternNameWidth ? size : kPatternNameWidth;
    for (uint16_t i = 1; i <= TbGetNbRecs(table); ++i) {
        const char *record = static_cast<const char *>(TbGetRecordAddress(table, i));
        if (!record) continue;
        FilePattern pattern;
        pattern.name = field_text(record, name_width);
        if (size > kPatternNameWidth)
            pattern.extension = field_text(record + kPatternNameWidth, size - kPatternNameWidth);
        patterns.push_back(pattern);
    }
    return patterns;
}

std::string lines_of(const std::vector<std::string> &directories) {
    std::string text;
    for (const std::string &directory : directories) text += directory + "\r\n";
    return text;
}

std::string lines_of(const std::vector<FilePattern> &patterns) {
    std::string text;
    // No separator is needed, because the extension carries its dot: TEST and .TXT give TEST.TXT,
    // which pattern_entry splits at the same place again.
    for (const FilePattern &pattern : patterns) text += pattern.name + pattern.extension + "\r\n";
    return text;
}

// Adds one record to table, zero-filled beyond the text(s); a record the
// engine cannot take is counted.
void add_record(TableInfo *table, const std::vector<uint8_t> &record, LeftOutLines &left_out) {
    if (TbAddRecord(table, record.data(), table->recordSize, TB_ADD_LAST) != TB_OK) ++left_out.not_stored;
}

void store_directories(TableInfo *table, const std::vector<std::string> &entries, LeftOutLines &left_out) {
    // Emptying first makes the store a replacement. With no entries the table stays in the base
    // but holds no records.
    TbResetTable(table);
    size_t width = field_width(table, 1);
    size_t at = static_cast<size_t>(table->fieldOffsets[0]);
    for (const std::string &entry : entries) {
        // An entry must be shorter than the field so that a zero byte ends it, and the field must
        // lie inside the record. With a width of 256 at offset 0, an entry of 255 characters
        // passes.
        if (entry.size() >= width || at + width > table->recordSize) {
            ++left_out.directories_too_long;  // a field narrower than ours
            continue;
        }
        std::vector<uint8_t> record(table->recordSize, 0);
        std::memcpy(record.data() + at, entry.data(), entry.size());
        add_record(table, record, left_out);
    }
}

void store_patterns(TableInfo *table, const std::vector<FilePattern> &patterns, LeftOutLines &left_out) {
    TbResetTable(table);
    size_t size = table->recordSize;
    for (const FilePattern &pattern : patterns) {
        // For a record of 192 bytes an extension of 63 characters passes (191 < 192) and leaves
        // the last byte zero; one of 64 is refused and counted.
        bool fits = pattern.name.size() < kPatternNameWidth &&
                    (pattern.extension.empty() || kPatternNameWidth + pattern.extension.size() < size);
        if (!fits) {
            ++left_out.patterns_too_long;
            continue;
        }
        std::vector<uint8_t> record(size, 0);
        std::memcpy(record.data(), pattern.name.data(), pattern.name.size());
        if (!pattern.extension.empty())
            std::memcpy(record.data() + kPatternNameWidth, pattern.extension.data(), pattern.extension.size());
        add_record(table, record, left_out);
    }
}

// The table of a member; one missing from an existing base is added when
// there is something to put into it.
TableInfo *member_table(int32_t cursor, const Member &member, bool wanted) {
    TableInfo *table = GetTableInfo(cursor, member.table);
    // An existing table is returned even when nothing is wanted, so that storing an empty text
    // still empties it. Null means either that no table was needed or, from the lines below, that
    // it could not be made.
    if (table || !wanted) return table;
    if (add_member(cursor, member) != TB_OK) return nullptr;
    return GetTableInfo(cursor, member.table);
}

}  // namespace

std::string filter_base_path(const std::string &directory) {
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) return directory + kFilterBaseFile;
    return directory + "\\" + kFilterBaseFile;
}

bool filter_base_too_large(const std::string &path) {
    const platform::PathStatus status = platform::path_status(path.c_str());
    // A missing file or a directory is not Regular and answers false, which leaves the failure to
    // the open that follows.
    return status.kind == platform::PathKind::Regular && status.size >= kFilterBaseSizeLimit;
}

int32_t open_filter_base(int32_t &cursor, const std::string &path) {
    if (cursor == 0) cursor = TbGetCursor(kFilterCursorKey);
    if (cursor == 0) return -1;
    // Returning here keeps a loaded base from being opened a second time over records that were
    // stored but not yet saved.
    if (GetTableInfo(cursor, kFilterHeadTable)) return TB_OK;  // open already, or made by a store
    if (filter_base_too_large(path)) return kFilterBaseTooLarge;
    if (OpenMBase(cursor, path.c_str(), TB_OPEN_UPDATE) != TB_OK) return -1;
    // A base file may load and still hold other tables, so success also needs the head table.
    return GetTableInfo(cursor, kFilterHeadTable) ? TB_OK : -1;
}

int32_t open_filter_file(const char *path, int32_t *cursor) {
    if (!path || !cursor) return -1;
    int32_t client = TbGetCursor(kFilterCursorKey);
    if (client == 0) return -1;
    if (OpenMBase(client, path, TB_OPEN_READ) != TB_OK) {
        // The client was asked for in this call, so it is closed here too; *cursor is written only
        // on success.
        CloseCursor(client);
        return -1;
    }
    *cursor = client;
    return TB_OK;
}

StoredFilters read_filter_tables(int32_t cursor) {
    StoredFilters stored;
    if (cursor == 0) return stored;  // no client: no tables
    stored.excluded_directories = directories_of(GetTableInfo(cursor, kExcludedDirectoriesTable));
    stored.excluded_files = patterns_of(GetTableInfo(cursor, kExcludedFilesTable));
    TableInfo *included = GetTableInfo(cursor, kIncludedFilesTable);
    stored.included_files = patterns_of(included);
    stored.include_table = included != nullptr;
    return stored;
}

FilterTexts load_filter_texts(int32_t cursor) {
    StoredFilters stored = read_filter_tables(cursor);
    return {lines_of(stored.excluded_directories), lines_of(stored.excluded_files), lines_of(stored.included_files)};
}

LeftOutLines store_filter_texts(int32_t cursor, const FilterTexts &texts) {
    FilterEntries entries = parse_filter_texts(texts.directories, texts.excluded, texts.included);
    // Must be asked before create_base, which makes the very table looked for.
    bool new_base = !GetTableInfo(cursor, kFilterHeadTable);
    if (new_base) {
        if (cursor == 0 || !create_base(cursor)) {
            // Lines the parser refused are already counted under their own reasons. Only the
            // parsed entries are added here, so each line counts once.
            entries.left_out.not_stored += static_cast<uint32_t>(
                entries.excluded_directories.size() + entries.excluded_files.size() + entries.included_files.size());
            return entries.left_out;
        }
        // Added after the failure return above, so a pattern that no line asked for is not counted
        // there as left out.
        if (entries.included_files.empty()) entries.included_files.push_back({"*", ".*"});
    }
    // A null table counts all its lines as not stored. For an empty list that adds 0, so a table
    // that is missing and not wanted goes unreported.
    auto store_or_count = [&](TableInfo *table, size_t lines, auto store) {
        if (table) store(table);
        else entries.left_out.not_stored += static_cast<uint32_t>(lines);
    };
    const std::vector<std::string> &directories = entries.excluded_directories;
    store_or_count(member_table(cursor, kExcludedDirectories, !directories.empty()), directories.size(),
                   [&](TableInfo *t) { store_directories(t, directories, entries.left_out); });
    const std::vector<FilePattern> &excluded = entries.excluded_files;
    store_or_count(member_table(cursor, kExcludedFiles, !excluded.empty()), excluded.size(),
                   [&](TableInfo *t) { store_patterns(t, excluded, entries.left_out); });
    const std::vector<FilePattern> &included = entries.included_files;
    store_or_count(member_table(cursor, kIncludedFiles, !included.empty()), included.size(),
                   [&](TableInfo *t) { store_patterns(t, included, entries.left_out); });
    return entries.left_out;
}

bool store_empties_include_list(int32_t cursor, const FilterTexts &texts) {
    // Without an include table an empty text leaves it missing, since member_table makes none when
    // nothing is wanted, and a missing table lets files pass. That is why the answer is false
    // here.
    if (!GetTableInfo(cursor, kFilterHeadTable) || !GetTableInfo(cursor, kIncludedFilesTable)) return false;
    // Parsing, and not testing for an empty text, also catches a text of blanks alone or one whose
    // patterns are all too long.
    return parse_filter_texts("", "", texts.included).included_files.empty();
}

bool include_list_empty(int32_t cursor) {
    // With no client or no table the answer is false: a missing list is not an empty one.
    TableInfo *included = cursor != 0 ? GetTableInfo(cursor, kIncludedFilesTable) : nullptr;
    return included && TbGetNbRecs(included) == 0;
}

int32_t save_filter_base(int32_t cursor, const std::string &path) {
    // SaveMBase writes the path back into its buffer with ".MBF" added when
    // it has none: room for four more characters.
    std::vector<char> buffer(path.begin(), path.end());
    // Five and not four, because the closing NUL needs a place as well: a path of 10 characters
    // gets a buffer of 15.
    buffer.resize(path.size() + 5, '\0');
    return SaveMBase(cursor, buffer.data());
}

}  // namespace compare
