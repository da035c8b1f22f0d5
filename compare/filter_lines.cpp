// From the dialog's texts to filter entries.
#include "compare/filter_lines.h"

#include "compare/list_path.h"

#include <cstdio>

namespace compare {

namespace {

// Turns the dialog's multi-line texts into upper-case directory entries and split file patterns,
// and counts the lines that cannot become one. parse_filter_texts walks each text with NextLine,
// hands each line to directory_entry or pattern_entry and gives the verdict to
// LeftOutLines::count, so a refused line is counted and does not end the parse. The helpers for
// root directories go through the same directory_entry, so they agree with what a parse would
// keep. The caller's position variable carries the walk from one NextLine call to the next.
constexpr const char kBlanks[] = " \t";

// The line without the blanks and tabs around it: "*.TMP " would otherwise
// ask for an extension ".TMP " that no file has.
void trim(std::string &line) {
    size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        line.clear();
        return;
    }
    // Both positions are inclusive, hence the + 1: in "  a b " the text runs from 2 to 4, so three
    // characters are kept.
    line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool NextLine(const std::string &text, size_t &position, std::string &line) {
    while (position < text.size()) {
        // Callers pass the same string again and again, so the previous line must go before
        // characters are appended.
        line.clear();
        for (; position < text.size() && text[position] != '\n'; ++position)
            if (text[position] != '\r') line += text[position];
        if (position < text.size()) ++position;  // past the line feed
        trim(line);
        if (!line.empty()) return true;
    }
    line.clear();
    return false;
}

LineVerdict directory_entry(const std::string &line, std::string &entry) {
    PathParts parts = split_list_path(upper_case(line));
    std::string last_part = parts.name + parts.extension;
    std::string rest = parts.directory;
    // A wildcard names files in the directory before it; anything else
    // after the last backslash is a directory's own name.
    if (!last_part.empty() && last_part.find_first_of("*?") == std::string::npos) rest += last_part + '\\';
    if (rest.empty()) return LineVerdict::NoDirectory;
    // The width counts the closing NUL: 255 characters fit, 256 do not. On a refusal entry keeps
    // what the caller had in it.
    if (rest.size() >= kExcludedDirectoryWidth) return LineVerdict::DirectoryTooLong;
    entry = rest;
    return LineVerdict::Taken;
}

LineVerdict pattern_entry(const std::string &line, FilePattern &pattern) {
    std::string text = upper_case(line);
    size_t dot = text.find('.');
    FilePattern parsed;
    // Without a dot, substr takes the whole line as the name. The first dot decides, so A.TAR.GZ
    // becomes A and .TAR.GZ.
    parsed.name = text.substr(0, dot);
    parsed.extension = dot == std::string::npos ? "" : text.substr(dot);
    if (parsed.name.size() >= kPatternNameWidth || parsed.extension.size() >= kPatternExtensionWidth)
        return LineVerdict::PatternTooLong;
    pattern = parsed;
    return LineVerdict::Taken;
}

namespace {

bool names_a_root(const std::string &line) {
    std::string entry;
    // Comparing the parsed entry and not the line catches the spellings that come down to the same
    // backslash, such as C:\*.*.
    return directory_entry(line, entry) == LineVerdict::Taken && entry == "\\";
}

}  // namespace

std::vector<std::string> root_directory_lines(const std::string &directories) {
    std::vector<std::string> roots;
    std::string line;
    size_t at = 0;
    while (NextLine(directories, at, line))
        if (names_a_root(line)) roots.push_back(upper_case(line));
    return roots;
}

// Kept lines stay in their own case but come back trimmed, and blank lines disappear.
std::string without_root_directory_lines(const std::string &directories) {
    std::string kept, line;
    size_t at = 0;
    while (NextLine(directories, at, line))
        if (!names_a_root(line)) kept += line + "\r\n";
    return kept;
}

void LeftOutLines::count(LineVerdict verdict) {
    switch (verdict) {
    case LineVerdict::DirectoryTooLong: ++directories_too_long; break;
    case LineVerdict::PatternTooLong: ++patterns_too_long; break;
    case LineVerdict::NoDirectory: ++no_directory; break;
    case LineVerdict::Taken: break;
    }
}

std::string left_out_lines_report(const LeftOutLines &left_out) {
    if (left_out.total() == 0) return "";
    char text[512];
    int at = std::snprintf(text, sizeof text, "%u lines were left out of the filters:", left_out.total());
    auto add = [&](uint32_t count, const char *why) {
        // snprintf answers the length the full text would have had, so at can pass the end of the
        // buffer. Without this check the subtraction below would wrap around to a huge size.
        if (count == 0 || at < 0 || static_cast<size_t>(at) >= sizeof text) return;
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "\n- %s: %u", why, count);
    };
    add(left_out.directories_too_long, "directories longer than 255 characters");
    add(left_out.patterns_too_long, "patterns with a name longer than 127 or an extension longer than 63 characters");
    add(left_out.no_directory, "directory lines naming no directory (a drive alone)");
    add(left_out.not_stored, "lines the filter tables could not take");
    return text;
}

FilterEntries parse_filter_texts(const std::string &directories, const std::string &excluded,
                               const std::string &included) {
    FilterEntries entries;
    std::string line;
    size_t at = 0;
    while (NextLine(directories, at, line)) {
        std::string entry;
        LineVerdict verdict = directory_entry(line, entry);
        if (verdict == LineVerdict::Taken) entries.excluded_directories.push_back(entry);
        entries.left_out.count(verdict);
    }
    auto patterns = [&](const std::string &text, std::vector<FilePattern> &into) {
        size_t position = 0;
        while (NextLine(text, position, line)) {
            FilePattern pattern;
            LineVerdict verdict = pattern_entry(line, pattern);
            if (verdict == LineVerdict::Taken) into.push_back(pattern);
            entries.left_out.count(verdict);
        }
    };
    patterns(excluded, entries.excluded_files);
    patterns(included, entries.included_files);
    return entries;
}

}  // namespace compare
