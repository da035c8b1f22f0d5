// The include and exclude filter test of a scan.
#ifndef COMPARE_FILTERS_H
#define COMPARE_FILTERS_H

#include "compare/filter_lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compare {

// The three filter tables as one scan applies them, read once when the scan
// starts (the tables cannot change under a running scan: the dialog that
// edits them is refused meanwhile).  The parts a file is tested with are
// upper case as a scan splits them: the directory without drive (with
// leading and trailing backslash), the name without extension, and the
// extension with its dot ("" for none).
class FilterSet {
public:
    // Reads "EXDIR", "EXFILE" and "INCLFILE" under cursor; a missing table
    // lets every file pass.
    static FilterSet from_tables(int32_t cursor);

    // True when a file may be taken: its directory contains no excluded
    // directory, it matches no exclude pattern, and it matches an include
    // pattern when there is an include table (an empty one takes nothing).
    // A pattern part holding "*" matches everything, any other part matches
    // when it occurs in the file's part.  Not const: the verdicts on the last
    // directory and on recent extensions are kept, as a scan meets the files
    // of one directory together and few extensions again and again.
    bool passes(std::string_view directory, std::string_view name, std::string_view extension);
    // True when the directory (in the form above) contains an excluded one.
    bool directory_excluded(std::string_view directory);

private:
    struct Pattern {
        std::string name, extension;
        bool any_name = false, any_extension = false;
    };
    // A list split by what its patterns look at: those whose name part holds
    // "*" depend on the extension alone.
    struct Patterns {
        std::vector<Pattern> by_name, by_extension;
    };
    struct ExtensionVerdict {
        std::string extension;
        bool excluded = false, included = false;
    };
    static Patterns split(const std::vector<FilePattern> &stored);
    static bool matches(const Pattern &pattern, std::string_view name, std::string_view extension);
    static bool any_matches(const std::vector<Pattern> &patterns, std::string_view name,
                            std::string_view extension);
    const ExtensionVerdict &extension_verdict(std::string_view extension);

    std::vector<std::string> excluded_directories_;
    Patterns excluded_files_, included_files_;
    bool include_table_ = false;
    bool everything_included_ = false;  // an include pattern matches every file
    std::string last_directory_;
    bool last_directory_known_ = false, last_directory_excluded_ = false;
    std::vector<ExtensionVerdict> extension_verdicts_;
};

// The test on the tables as they stand: true when a file may be taken.  The
// tables are looked up under base_cursor on every call.
bool PassesFilters(int32_t base_cursor, const char *directory, const char *name, const char *extension);

}  // namespace compare

#endif
