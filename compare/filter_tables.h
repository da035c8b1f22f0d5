// The filter base: the base file "FOLVANE.MBF" whose head table "FOLVANE"
// lists the three filter tables "EXDIR", "EXFILE" and "INCLFILE", and the
// moves between those tables and the texts of the Include/Exclude dialog.
// No windows here: the dialog shows what these answer.
#ifndef COMPARE_FILTER_TABLES_H
#define COMPARE_FILTER_TABLES_H

#include "compare/filter_lines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compare {

constexpr const char *kFilterBaseFile = "FOLVANE.MBF";
// The base's tables: the head table, which lists the other three, the
// excluded directories, the excluded and the included file patterns.
constexpr const char *kFilterHeadTable = "FOLVANE";
constexpr const char *kExcludedDirectoriesTable = "EXDIR";
constexpr const char *kExcludedFilesTable = "EXFILE";
constexpr const char *kIncludedFilesTable = "INCLFILE";
// The key the base's client is asked for with (TbGetCursor).
constexpr int32_t kFilterCursorKey = 10;

// The base file in a directory: directory, "\" and "FOLVANE.MBF".
std::string filter_base_path(const std::string &directory);

// The engine loads no base container of this size or more (it says so in a
// box of its own): such a file is not handed to it.
constexpr uint64_t kFilterBaseSizeLimit = 0x100000;
bool filter_base_too_large(const std::string &path);

// What open_filter_base answers for a file of kFilterBaseSizeLimit or more.
constexpr int32_t kFilterBaseTooLarge = -2;

// Opens the base file under cursor, first asking the engine for a client
// when cursor is 0: TB_OK when it is open, kFilterBaseTooLarge when the file
// is too large to be loaded, -1 when it could not be read otherwise
// (missing, damaged); the cursor is kept either way, so that a later try or
// a first store uses the same client.
int32_t open_filter_base(int32_t &cursor, const std::string &path);

// For programs without the dialog: opens a filter base file under a client
// of its own, which the scan's base cursor and PassesFilters then take.
// TB_OK with *cursor set, or -1 (no client is left behind).  CloseCursor
// ends it.
int32_t open_filter_file(const char *path, int32_t *cursor);

// The lists the three tables hold, read by the layout of their records
// (szDir, the first field of "EXDIR"; szName, the first 128 bytes of a
// pattern record, and szExt, the rest).  A missing table gives an empty
// list; include_table says whether "INCLFILE" exists at all, since an empty
// one lets no file pass and a missing one lets every file pass.
struct StoredFilters {
    std::vector<std::string> excluded_directories;
    std::vector<FilePattern> excluded_files, included_files;
    bool include_table = false;
};
StoredFilters read_filter_tables(int32_t cursor);

// The three edits' texts as the tables hold them: one line per record,
// each ended by "\r\n"; a missing table gives an empty text.
struct FilterTexts {
    std::string directories, excluded, included;
};
FilterTexts load_filter_texts(int32_t cursor);

// Replaces the three tables' records by the lines of the texts.  When the
// cursor holds no base yet, the head table and all three tables are made
// first; an include list made that way from an empty text holds the one
// pattern *.*, because an empty include list lets no file pass.  A table
// missing from an existing base is added when its text holds lines.
// Answers what was left out (every line when cursor is 0: no client).
LeftOutLines store_filter_texts(int32_t cursor, const FilterTexts &texts);

// True when storing texts would leave the include list of an existing base
// without a pattern, so that no file passes any later scan (a new base gets
// *.* instead).
bool store_empties_include_list(int32_t cursor, const FilterTexts &texts);
// True when the include list exists and holds no pattern: scans take no file.
bool include_list_empty(int32_t cursor);

// Writes the whole base into its file (SaveMBase): TB_OK or the engine's
// answer.  A failed write leaves the previous file as it was.
int32_t save_filter_base(int32_t cursor, const std::string &path);

}  // namespace compare

#endif
