// The texts of the Include/Exclude dialog and the filter entries they stand
// for: one excluded directory or one file pattern per line.  Plain text work,
// no tables: filter_tables.h stores what this gives.
#ifndef COMPARE_FILTER_LINES_H
#define COMPARE_FILTER_LINES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace compare {

// The widths of the filter tables' fields, NUL included.
constexpr size_t kExcludedDirectoryWidth = 256;  // "EXDIR" szDir
constexpr size_t kPatternNameWidth = 128;        // szName, bytes 0-127 of a pattern record
constexpr size_t kPatternExtensionWidth = 64;    // szExt, from byte 128
constexpr size_t kPatternRecordSize = kPatternNameWidth + kPatternExtensionWidth;
// What the dialog lets each edit hold.
constexpr size_t kEditTextLimit = 63999;

// A file pattern: the name part and the extension part with its dot.
struct FilePattern {
    std::string name, extension;
    bool operator==(const FilePattern &other) const {
        return name == other.name && extension == other.extension;
    }
};

// The next line of text from position on (which it moves past the line):
// false at the end of the text.  A line ends at a line feed; carriage returns
// are dropped wherever they stand.  Blanks and tabs before and after the
// text of a line are dropped (those inside it stay), and lines that hold
// nothing else are passed over, so an empty line in the middle never ends
// the list.
bool NextLine(const std::string &text, size_t &position, std::string &line);

// Why a line did not become an entry.
enum class LineVerdict { Taken, DirectoryTooLong, PatternTooLong, NoDirectory };

// A directory line as the entry "EXDIR" keeps: upper case, no drive, with a
// leading and a trailing backslash where the line has them.  A line that does
// not end in a backslash names a directory (C:\TEMP is \TEMP\, TEMP is
// TEMP\) unless its last part holds a wildcard (C:\TEMP\*.* is \TEMP\).
LineVerdict directory_entry(const std::string &line, std::string &entry);
// A pattern line: upper case, the name before the first dot and the
// extension from it (empty when the line has no dot).
LineVerdict pattern_entry(const std::string &line, FilePattern &pattern);

// The directory lines that stand for a drive's root (C:\, or a lone
// backslash), upper case: their entry is the lone backslash that every
// directory holds, so they leave out every file on every drive.
std::vector<std::string> root_directory_lines(const std::string &directories);
// The directory lines without those, one a line.
std::string without_root_directory_lines(const std::string &directories);

// What a store left out, by reason.
struct LeftOutLines {
    uint32_t directories_too_long = 0;
    uint32_t patterns_too_long = 0;
    uint32_t no_directory = 0;     // a drive alone, such as C:
    uint32_t not_stored = 0;       // the engine could not take the record
    uint32_t total() const { return directories_too_long + patterns_too_long + no_directory + not_stored; }
    void count(LineVerdict verdict);
};

// The text of the box that tells the user which lines were left out; empty
// when none was.
std::string left_out_lines_report(const LeftOutLines &left_out);

// The three lists parsed from the dialog's edits.
struct FilterEntries {
    std::vector<std::string> excluded_directories;
    std::vector<FilePattern> excluded_files, included_files;
    LeftOutLines left_out;
};
FilterEntries parse_filter_texts(const std::string &directories, const std::string &excluded,
                               const std::string &included);

}  // namespace compare

#endif
