// Reading the command line.  Every option is one row of a table: its name,
// the commands that take it, whether it takes a value, and what it sets.
#include "cli/options.h"

#include "compare/directory_path.h"
#include "compare/name_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace cli {

namespace {

using compare::StampKind;

// Each command is one bit, so one "and" of a row's set with the running command's bit tells
// whether the option applies. Zero belongs to no command, which is how parse_command_line notices
// a word that matched none. Sync is outside kScanning, so a row that sync also takes has to add
// kSync itself, as crc does.
enum : unsigned {
    kCompare = 1u << 0,
    kScan = 1u << 1,
    kDuplicates = 1u << 2,
    kUsage = 1u << 3,
    kSync = 1u << 4,
    kApply = 1u << 5,
    kScanning = kCompare | kScan | kDuplicates | kUsage,  // every command that may scan
    kListing = kCompare | kDuplicates | kUsage,           // every command that lists results
    kCopying = kSync | kApply,                            // every command that writes a plan's lines
};

// What an option sets; false with *error set when its value is wrong.
using Setter = bool (*)(Options &, const std::string &value, std::string *error);

struct OptionRow {
    const char *name;
    unsigned commands;
    bool takes_value;
    Setter set;
};

// A word the user typed, in a message: in single quotes, or quoted as names
// are when it holds what a terminal would act on.
std::string typed(const std::string &word) {
    const std::string shown = compare::shown_name(word, '/', true);
    return shown == word ? "'" + word + "'" : shown;
}

// "N" (a count) or "P%" (of the slave's files, at most 100).
bool set_max_delete(Options &o, const std::string &v, std::string *error) {
    // The sign is cut off before the digits are read: "10%" leaves "10" with percent set, "30"
    // stays a count. Both "" and "%" leave no digits and are refused; 0 is allowed in either form.
    const bool percent = !v.empty() && v.back() == '%';
    const std::string digits = percent ? v.substr(0, v.size() - 1) : v;
    uint64_t value = 0;
    // Eighteen digits stay well inside 64 bits, so an accepted value has never wrapped. The loop
    // also runs over longer or non-numeric text, where value means nothing, but ok is false by the
    // end.
    bool ok = !digits.empty() && digits.size() <= 18;
    for (char c : digits) {
        ok = ok && c >= '0' && c <= '9';
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (!ok || (percent && value > 100)) {
        *error = "--max-delete takes a count or a percentage of at most 100% (30 or 10%), not " + typed(v);
        return false;
    }
    o.max_delete.value = value;
    o.max_delete.percent = percent;
    return true;
}

// -1 stands for no mode yet. The same mode given again passes, so in "--after A --after B" the
// later date replaces the earlier, while "--after A --at B" is refused.
bool set_usage_mode(Options &o, int mode, std::string *error) {
    if (o.usage_mode != -1 && o.usage_mode != mode) {
        *error = "give only one of --after, --at and --before";
        return false;
    }
    o.usage_mode = mode;
    return true;
}

// The mode is claimed before the date is read, so a conflicting second option is reported as such
// even when its date is wrong too.
bool set_usage_date(Options &o, int mode, const std::string &value, std::string *error) {
    if (!set_usage_mode(o, mode, error)) return false;
    switch (parse_date(value, &o.usage_date)) {
    case DateReading::Date: return true;
    case DateReading::NotADate:
        *error = typed(value) + " is not a date of the form YYYY-MM-DD or YYYY-MM-DD HH:MM";
        return false;
    case DateReading::OutOfRange:
        *error = typed(value) + " is out of range: the time stamps of a list reach from 1970-01-01 to "
                                "2106-02-07 (06:28:15 UTC)";
        return false;
    }
    return false;
}

// usage_kind starts as Modified, so its value alone cannot tell the default from a choice;
// usage_kind_given does. Without the flag, --created would clash with the default, and
// missing_operands could not ask for a kind.
bool set_usage_kind(Options &o, StampKind kind, std::string *error) {
    if (o.usage_kind_given && o.usage_kind != kind) {
        *error = "give only one of --modified, --created and --accessed";
        return false;
    }
    o.usage_kind = kind;
    o.usage_kind_given = true;
    return true;
}

// A setter returns true for success, which lets "return o.crc = true" do both jobs; where the
// option stores false, "!" turns the assignment's value round. A name may stand twice if no
// command is in both rows: "format" has one row for scan and one for the others. Of one-level and
// recursive, which set the same field, the last one given counts.
const OptionRow kOptions[] = {
    {"crc", kScanning | kSync, false, [](Options &o, const std::string &, std::string *) { return o.crc = true; }},
    {"relative", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.relative = true; }},
    {"full-path", kScanning, false,
     [](Options &o, const std::string &, std::string *) { return !(o.relative = false); }},
    {"one-level", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.one_level = true; }},
    // The default, as in cp -r and diff -r: accepted so that such habits work.
    {"recursive", kScanning, false,
     [](Options &o, const std::string &, std::string *) { return !(o.one_level = false); }},
    {"filters", kScanning | kSync, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v.empty()) {
             *error = "--filters needs a file name";
             return false;
         }
         o.filters = v;
         return true;
     }},
    {"name-only", kCompare, false, [](Options &o, const std::string &, std::string *) { return o.name_only = true; }},
    {"time-window", kCompare | kSync, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (compare::parse_seconds(v, &o.tolerance.window)) return true;
         *error = "--time-window takes a whole number of seconds, not " + typed(v);
         return false;
     }},
    {"ignore-dst", kCompare | kSync, false,
     [](Options &o, const std::string &, std::string *) { return o.tolerance.ignore_dst = true; }},
    {"quiet", kScanning | kCopying, false, [](Options &o, const std::string &, std::string *) { return o.quiet = true; }},
    {"verbose", kScanning | kCopying, false, [](Options &o, const std::string &, std::string *) { return o.verbose = true; }},
    {"only", kCompare | kDuplicates, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (parse_only(v, &o.shown)) return true;
         *error = "--only takes letters of T, S, C, R, N and D, not " + typed(v);
         return false;
     }},
    {"ignore-case", kListing | kSync, false,
     [](Options &o, const std::string &, std::string *) { return o.ignore_case = true; }},
    {"format", kListing | kCopying, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v == "table") o.format = Format::Table;
         else if (v == "json") o.format = Format::Json;
         else if (v == "line") o.format = Format::Line;
         else if (v == "html") o.format = Format::Html;
         else {
             *error = "--format takes line, table, json or html, not " + typed(v);
             return false;
         }
         return true;
     }},
    {"null", kListing | kCopying, false, [](Options &o, const std::string &, std::string *) { return o.null_ends = true; }},
    {"report", kListing, true, [](Options &o, const std::string &v, std::string *) { o.report = v; return true; }},
    {"save", kScan, true, [](Options &o, const std::string &v, std::string *) { o.save = v; return true; }},
    {"format", kScan, true,
     [](Options &o, const std::string &v, std::string *error) {
         // The word is kept apart from Options::format, which stays Line for scan, so the HTML
         // check at the end does not concern it.
         if (v != "table" && v != "list") {
             *error = "--format takes table or list, not " + typed(v);
             return false;
         }
         o.list_format = v;
         return true;
     }},
    {"plan", kSync, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v.empty()) {
             *error = "--plan needs a file name";
             return false;
         }
         o.plan_file = v;
         return true;
     }},
    {"apply", kSync, false, [](Options &o, const std::string &, std::string *) { return o.apply_now = true; }},
    {"mirror", kSync, false, [](Options &o, const std::string &, std::string *) { return o.mirror = true; }},
    {"overwrite-newer", kSync, false,
     [](Options &o, const std::string &, std::string *) { return o.overwrite_newer = true; }},
    {"no-backup", kSync, false, [](Options &o, const std::string &, std::string *) { return o.no_backup = true; }},
    {"max-delete", kSync, true, set_max_delete},
    {"force", kSync, false, [](Options &o, const std::string &, std::string *) { return o.force = true; }},
    {"verify", kSync, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v != "crc") {
             *error = "--verify takes crc, not " + typed(v);
             return false;
         }
         return o.verify_crc = true;
     }},
    {"after", kUsage, true,
     [](Options &o, const std::string &v, std::string *e) { return set_usage_date(o, compare::kAfterDate, v, e); }},
    {"at", kUsage, true,
     [](Options &o, const std::string &v, std::string *e) { return set_usage_date(o, compare::kAtDate, v, e); }},
    {"before", kUsage, true,
     [](Options &o, const std::string &v, std::string *e) { return set_usage_date(o, compare::kBeforeDate, v, e); }},
    {"modified", kUsage, false,
     [](Options &o, const std::string &, std::string *e) { return set_usage_kind(o, StampKind::Modified, e); }},
    {"created", kUsage, false,
     [](Options &o, const std::string &, std::string *e) { return set_usage_kind(o, StampKind::Created, e); }},
    {"accessed", kUsage, false,
     [](Options &o, const std::string &, std::string *e) { return set_usage_kind(o, StampKind::Accessed, e); }},
};

// The short forms of the common options.
struct ShortOption {
    char letter;
    const char *name;
};

// Each name here must have a row in kOptions, because the parser dereferences find_option's answer
// for it without a null test. Whether the current command takes the letter is decided by that row.
const ShortOption kShortOptions[] = {
    {'c', "crc"}, {'q', "quiet"}, {'1', "one-level"}, {'o', "report"}, {'r', "recursive"}, {'0', "null"},
};

const char *long_name_of(char letter) {
    for (const ShortOption &o : kShortOptions)
        if (o.letter == letter) return o.name;
    return nullptr;
}

struct CommandRow {
    const char *name;
    Command command;
    unsigned bit;
};

const CommandRow kCommands[] = {
    {"compare", Command::Compare, kCompare},
    {"scan", Command::Scan, kScan},
    {"duplicates", Command::Duplicates, kDuplicates},
    {"usage", Command::Usage, kUsage},
    {"sync", Command::Sync, kSync},
    {"apply", Command::Apply, kApply},
};

// The compare's options a copy cannot take, and why: a copy acts on each
// file at its own place below both roots.
struct Refused {
    const char *name;
    const char *why;
};

// Consulted only once a row has turned out not to take sync, to add the reason to the refusal. An
// entry whose row gained kSync would no longer be reached.
const Refused kRefusedBySync[] = {
    {"name-only", "a copy needs each file's place in the tree, not its name alone"},
    {"full-path", "a copy works on paths relative to its two roots"},
    {"report", "sync writes its plan with --plan=FILE, not a report"},
    {"only", "a plan lists every action it takes; none may be left unseen"},
};

// The row of an option for a command: one name may have a row for each of
// several commands that take it in different senses; a row of another
// command answers when none is the command's own, for the error line.
const OptionRow *find_option(const std::string &name, unsigned command_bit) {
    // For "format" under scan, the first row matches by name only and is kept in other, then
    // scan's own row is found and returned. "save" under compare gets scan's row, so apply_option
    // can name the command that does not take it. Null means that no command knows the name.
    const OptionRow *other = nullptr;
    for (const OptionRow &row : kOptions) {
        if (name != row.name) continue;
        if (row.commands & command_bit) return &row;
        if (!other) other = &row;
    }
    return other;
}

bool is_option(const std::string &arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }
// "-c", or several letters at once ("-cq1"); "-" alone is an operand.
bool is_short_options(const std::string &arg) { return arg.size() >= 2 && arg[0] == '-' && arg[1] != '-'; }

// Sets one option of the table from its name and, when it takes one, its
// value; "" when it could, else what is wrong.
std::string apply_option(Options &o, unsigned bit, const std::string &command, const std::string &shown_as,
                         const OptionRow &row, const std::string &value) {
    if (!(row.commands & bit)) {
        if (bit == kSync)
            for (const Refused &refused : kRefusedBySync)
                if (std::strcmp(refused.name, row.name) == 0) return shown_as + " is not an option of sync: " + refused.why;
        return shown_as + " is not an option of " + command;
    }
    std::string error;
    // A setter that returns false has to fill error, since the parser takes an empty text for
    // success.
    return row.set(o, value, &error) ? "" : error;
}

// What each command needs besides its options; "" when it has it.
std::string missing_operands(const Options &o) {
    // Reports only the first thing missing: usage asks for its mode, then its kind, then its
    // operand. scan takes any number of directories but also needs --save, and "--save=" with
    // nothing after it counts as missing.
    const size_t n = o.operands.size();
    switch (o.command) {
    case Command::Compare: return n == 2 ? "" : "compare takes two operands, MASTER and SLAVE";
    case Command::Scan:
        if (n == 0) return "scan takes at least one directory";
        return o.save.empty() ? "scan needs --save LIST.db" : "";
    case Command::Duplicates: return n == 1 ? "" : "duplicates takes one operand, MASTER";
    case Command::Usage:
        if (o.usage_mode == -1) return "usage needs one of --after, --at and --before DATE";
        if (!o.usage_kind_given) return "usage needs one of --modified, --created and --accessed";
        return n == 1 ? "" : "usage takes one operand, a list file or a directory";
    case Command::Sync: return n == 2 ? "" : "sync takes two operands, MASTER and SLAVE";
    case Command::Apply: return n == 1 ? "" : "apply takes one operand, the plan file";
    case Command::Help:
    case Command::Version: return "";
    }
    return "";
}

// The HTML page is a whole compare's, and a file: never a stream of lines.
std::string html_page_misuse(const Options &o) {
    // Checked once the whole line is read, since -o may stand after --format. scan does not get
    // here with Html: its own --format row refuses the word.
    if (o.format != Format::Html) return "";
    if (o.command != Command::Compare) return "--format=html is the page of a compare, not of this command";
    return o.report.empty() ? "--format=html writes a page into a file: give it with -o/--report FILE.html" : "";
}

// Starts from a fresh ParsedLine, so ok is false and the options read so far are dropped; only the
// message is left to use.
ParsedLine failure(const std::string &error) {
    ParsedLine parsed;
    parsed.error = error;
    return parsed;
}

}  // namespace

bool parse_only(const std::string &text, compare::ResultFilter *filter) {
    // Starts from nothing shown, the opposite of the default in Options, and adds one kind per
    // letter: "T,s" shows time and size only. The caller's filter is written at the very end, so a
    // refused text leaves it as it was, and a second --only replaces the first.
    compare::ResultFilter f{false, false, false, false, false, false};
    bool any = false;
    for (char c : text) {
        switch (c) {
        case 'T': case 't': f.time = true; break;
        case 'S': case 's': f.size = true; break;
        case 'R': case 'r': f.removed = true; break;
        case 'N': case 'n': f.added = true; break;
        case 'D': case 'd': f.duplicate = true; break;
        case 'C': case 'c': f.crc = true; break;
        // Skips the line that sets any, so "," alone is refused like an empty text.
        case ',': continue;
        default: return false;
        }
        any = true;
    }
    if (!any) return false;
    *filter = f;
    return true;
}

DateReading parse_date(const std::string &text, compare::EnteredDate *date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, used = 0;
    const char *s = text.c_str();
    // %n stores how many characters were read, and YYYY-MM-DD has 10: "2024-1-05" yields three
    // numbers but only 9 characters and is refused.
    if (std::sscanf(s, "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) return DateReading::NotADate;
    if (s[used] != '\0') {
        int more = 0;
        // The separator is tested first, so the time read after it starts within the string. It
        // must fill exactly five characters and end the text: "12:30" passes, "9:30" gives 4, and
        // "12:30:00" leaves text behind.
        if ((s[used] != ' ' && s[used] != 'T') ||
            std::sscanf(s + used + 1, "%2d:%2d%n", &hour, &minute, &more) != 2 || more != 5 ||
            s[used + 1 + more] != '\0')
            return DateReading::NotADate;
    }
    // %2d accepts a sign, so "-5" can arrive as a negative number. 24:00 is refused too, and a
    // date without a time passes as 00:00.
    if (hour > 23 || minute > 59 || hour < 0 || minute < 0) return DateReading::NotADate;
    // A date the calendar has: mktime's normalisation gives it back unchanged.
    const compare::CheckedDate checked = compare::check_date(day, month, year);
    if (!checked.exists) return DateReading::NotADate;
    // The seconds serve only the range test; the date is handed back in its entered fields. The
    // conversion is from local time, so 1970-01-01 00:00 in a zone east of UTC falls below zero
    // and is out of range.
    int64_t seconds = 0;
    if (!compare::local_seconds(day, month, year, hour, minute, &seconds) || seconds < 0 ||
        seconds > int64_t{UINT32_MAX})
        return DateReading::OutOfRange;
    *date = compare::EnteredDate{day, month, year, hour, minute};
    return DateReading::Date;
}

// The first word picks the command and must come first, because it decides which rows an option
// may use. The loop then applies each option as it meets it and gathers operands, and the checks
// that need the whole line come last. The first error ends the reading.
ParsedLine parse_command_line(const std::vector<std::string> &args) {
    ParsedLine parsed;
    Options &o = parsed.options;
    if (args.empty()) return failure("no command given");
    const std::string &first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        o.command = Command::Help;
        parsed.ok = true;
        return parsed;
    }
    if (first == "--version") {
        o.command = Command::Version;
        parsed.ok = true;
        return parsed;
    }
    // Set before the options are read; --ignore-case can only turn it on, so under Windows path
    // rules it stays on.
    o.ignore_case = compare::native_path_style() == compare::PathStyle::Windows;
    unsigned bit = 0;
    for (const CommandRow &row : kCommands)
        if (first == row.name) o.command = row.command, bit = row.bit;
    if (bit == 0) return failure(typed(first) + " is not a command (compare, scan, duplicates, usage, sync, apply)");

    bool options_ended = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!options_ended && is_short_options(arg)) {
            for (size_t k = 1; k < arg.size(); ++k) {
                const std::string letter = std::string("-") + arg[k];
                const char *name = long_name_of(arg[k]);
                if (!name) return failure("unknown option " + compare::shown_name(letter, '/', true));
                const OptionRow &row = *find_option(name, bit);
                std::string value;
                if (row.takes_value) {
                    // A letter that takes a value ends the group: "-cofile" sets crc and reports
                    // to "file", while "-co" takes the next word even if that starts with "-".
                    // Advancing i keeps the word from being read again as an option or operand.
                    if (k + 1 < arg.size()) value = arg.substr(k + 1);
                    else if (i + 1 < args.size()) value = args[++i];
                    else return failure(letter + " needs a value");
                    k = arg.size();  // the value is the rest of the word
                }
                const std::string error = apply_option(o, bit, first, letter, row, value);
                if (!error.empty()) return failure(error);
            }
            continue;
        }
        // After "--" even words with a leading dash become operands, a second "--" among them.
        // Before it, a lone "-" is an operand too.
        if (options_ended || !is_option(arg)) {
            if (!options_ended && arg == "--") options_ended = true;
            else o.operands.push_back(arg);
            continue;
        }
        // Returns before the operand checks, so help works on an incomplete line, but an error in
        // an earlier word has already been returned. The short -h is known only as the first word.
        if (arg == "--help") {
            o.command = Command::Help;
            parsed.ok = true;
            return parsed;
        }
        // Split at the first "=", so a value may hold more of them: "--report=a=b" gives the name
        // "report" and the value "a=b".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow *row = find_option(name, bit);
        if (!row) return failure("unknown option " + compare::shown_name("--" + name, '/', true));
        std::string value;
        if (row->takes_value) {
            // An "=" with nothing after it gives an empty value instead of taking the next word;
            // the setter decides whether to accept that.
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            else if (i + 1 < args.size()) value = args[++i];
            else return failure("--" + name + " needs a value");
        } else if (equals != std::string::npos) {
            return failure("--" + name + " takes no value");
        }
        const std::string error = apply_option(o, bit, first, "--" + name, *row, value);
        if (!error.empty()) return failure(error);
    }
    const std::string missing = missing_operands(o);
    if (!missing.empty()) return failure(missing);
    const std::string html = html_page_misuse(o);
    if (!html.empty()) return failure(html);
    parsed.ok = true;
    return parsed;
}

}  // namespace cli
