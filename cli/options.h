// The command line: the command, its options and its operands.
#ifndef CLI_OPTIONS_H
#define CLI_OPTIONS_H

#include "compare/date_search.h"
#include "compare/result_filter.h"
#include "compare/time_tolerance.h"
#include "syncing/syncing.h"

#include <string>
#include <vector>

namespace cli {

enum class Command { Compare, Scan, Duplicates, Usage, Sync, Apply, Help, Version };

// How a result is written: the path line (code, two blanks, the path as
// found), the dialog's three fields (name, code, directory), or one JSON
// object; or (compare, with --report) the HTML page of the whole compare.
enum class Format { Line, Table, Json, Html };

struct Options {
    Command command = Command::Help;
    // How a directory is scanned.
    bool crc = false;
    // Directories relative to the scanned one (the default, as diff and
    // rsync compare), or full paths without drive as the dialogs' "Use full
    // path" keeps them (--full-path).
    bool relative = true;
    bool one_level = false;
    std::string filters;  // --filters BASE.MBF: the filter base every scan applies
    // How the compare pairs files: name only (one key field) or name and
    // directory (two).
    bool name_only = false;
    // When two modification times are equal: --time-window, --ignore-dst.
    compare::TimeTolerance tolerance;
    // Which results are shown: every kind unless --only says otherwise.
    compare::ResultFilter shown{true, true, true, true, true, true};
    std::string report;  // --report FILE: the text report instead of lines
    std::string save;    // --save LIST: scan's list file
    // Names compared without regard to case, as the dialogs compare them:
    // --ignore-case, and always on Windows, whose file systems do.
    bool ignore_case = false;
    Format format = Format::Line;
    bool null_ends = false;  // -0: each result ends with NUL, for xargs -0
    bool quiet = false;    // no progress line, no summary lines (errors stay)
    bool verbose = false;  // every link not followed named on standard error
    // scan --format=table|list: the saved list's format; "": a table file
    // when the files fit one (65,535), else a list file.
    std::string list_format;
    // The file usage search: mode, date and time stamp.
    int usage_mode = -1;
    compare::EnteredDate usage_date;
    compare::StampKind usage_kind = compare::StampKind::Modified;
    bool usage_kind_given = false;
    // sync and apply: what the copy does and what it may do.
    std::string plan_file;       // sync --plan=FILE: the plan written for a later apply
    bool apply_now = false;      // sync --apply: planned and applied in one run
    bool mirror = false;         // deletes slave files the master lacks
    bool overwrite_newer = false;
    bool no_backup = false;      // replaced and deleted files removed for good
    bool force = false;          // the limits named, not refusing
    bool verify_crc = false;     // --verify=crc
    syncing::DeleteLimit max_delete;
    std::vector<std::string> operands;
    // Set by the command, not by an option: whether its scans keep names in
    // their own case (compare_command and search_command say when).
    bool keep_case = false;
    // Set by the command: names at the top of each scanned tree that are a
    // program's own, neither taken nor counted (sync's backup folder, lock
    // and journal).
    std::vector<std::string> own_names;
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

// "YYYY-MM-DD", optionally followed by " HH:MM" or "THH:MM", local time:
// NotADate for anything else and for a date that is not in the calendar,
// OutOfRange for a moment a list's time stamps (unsigned 32-bit seconds
// since 1970-01-01 UTC, to 2106-02-07) cannot reach.
enum class DateReading { Date, NotADate, OutOfRange };
DateReading parse_date(const std::string &text, compare::EnteredDate *date);

// "T,S,C,R,N,D" in any order, commas optional: false for another letter.
bool parse_only(const std::string &text, compare::ResultFilter *filter);

}  // namespace cli

#endif
