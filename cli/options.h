// The command line: the command, its options and its operands.
#ifndef CLI_OPTIONS_H
#define CLI_OPTIONS_H

#include "compare/date_search.h"
#include "compare/result_filter.h"

#include <string>
#include <vector>

namespace cli {

enum class Command { Compare, Scan, Duplicates, Usage, Help, Version };

struct Options {
    Command command = Command::Help;
    // How a directory is scanned.
    bool crc = false;
    bool relative = false;
    bool one_level = false;
    std::string filters;  // --filters BASE.MBF: the filter base every scan applies
    // How the compare pairs files: name only (one key field) or name and
    // directory (two).
    bool name_only = false;
    // Which results are shown: every kind unless --only says otherwise.
    compare::ResultFilter shown{true, true, true, true, true, true};
    std::string report;  // --report FILE: the text report instead of lines
    std::string save;    // --save LIST: scan's list file
    // --format=table|list: the saved list's format; "": a table file when
    // the files fit one (65,535), else a list file.
    std::string format;
    bool quiet = false;  // no progress line
    // The file usage search: mode, date and time stamp.
    int usage_mode = -1;
    compare::EnteredDate usage_date;
    compare::StampKind usage_kind = compare::StampKind::Modified;
    bool usage_kind_given = false;
    std::vector<std::string> operands;
};

struct ParsedLine {
    bool ok = false;
    Options options;
    std::string error;  // when not ok: what is wrong, one line
};

// Reads the command line, the program's name left out.  Options may stand
// before, between and after the operands; "--" ends them; "--name=value"
// and "--name value" are the same.
ParsedLine parse_command_line(const std::vector<std::string> &args);

// "YYYY-MM-DD", optionally followed by " HH:MM" or "THH:MM": false for
// anything else and for a date that is not in the calendar.
bool parse_date(const std::string &text, compare::EnteredDate *date);

// "T,S,C,R,N,D" in any order, commas optional: false for another letter.
bool parse_only(const std::string &text, compare::ResultFilter *filter);

}  // namespace cli

#endif
