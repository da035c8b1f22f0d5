// Reading the command line.  Every option is one row of a table: its name,
// the commands that take it, whether it takes a value, and what it sets.
#include "cli/options.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace cli {

namespace {

using compare::StampKind;

enum : unsigned {
    kCompare = 1u << 0,
    kScan = 1u << 1,
    kDuplicates = 1u << 2,
    kUsage = 1u << 3,
    kScanning = kCompare | kScan | kDuplicates | kUsage,  // every command that may scan
    kListing = kCompare | kDuplicates | kUsage,           // every command that lists results
};

// What an option sets; false with *error set when its value is wrong.
using Setter = bool (*)(Options &, const std::string &value, std::string *error);

struct OptionRow {
    const char *name;
    unsigned commands;
    bool takes_value;
    Setter set;
};

bool set_usage_mode(Options &o, int mode, std::string *error) {
    if (o.usage_mode != -1 && o.usage_mode != mode) {
        *error = "give only one of --after, --at and --before";
        return false;
    }
    o.usage_mode = mode;
    return true;
}

bool set_usage_date(Options &o, int mode, const std::string &value, std::string *error) {
    if (!set_usage_mode(o, mode, error)) return false;
    if (!parse_date(value, &o.usage_date)) {
        *error = "'" + value + "' is not a date of the form YYYY-MM-DD or YYYY-MM-DD HH:MM";
        return false;
    }
    return true;
}

bool set_usage_kind(Options &o, StampKind kind, std::string *error) {
    if (o.usage_kind_given && o.usage_kind != kind) {
        *error = "give only one of --modified, --created and --accessed";
        return false;
    }
    o.usage_kind = kind;
    o.usage_kind_given = true;
    return true;
}

const OptionRow kOptions[] = {
    {"crc", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.crc = true; }},
    {"relative", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.relative = true; }},
    {"one-level", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.one_level = true; }},
    {"filters", kScanning, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v.empty()) {
             *error = "--filters needs a file name";
             return false;
         }
         o.filters = v;
         return true;
     }},
    {"name-only", kCompare, false, [](Options &o, const std::string &, std::string *) { return o.name_only = true; }},
    {"quiet", kScanning, false, [](Options &o, const std::string &, std::string *) { return o.quiet = true; }},
    {"only", kCompare | kDuplicates, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (parse_only(v, &o.shown)) return true;
         *error = "--only takes letters of T, S, C, R, N and D, not '" + v + "'";
         return false;
     }},
    {"report", kListing, true, [](Options &o, const std::string &v, std::string *) { o.report = v; return true; }},
    {"save", kScan, true, [](Options &o, const std::string &v, std::string *) { o.save = v; return true; }},
    {"format", kScan, true,
     [](Options &o, const std::string &v, std::string *error) {
         if (v != "table" && v != "list") {
             *error = "--format takes table or list, not '" + v + "'";
             return false;
         }
         o.format = v;
         return true;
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
};

const OptionRow *find_option(const std::string &name) {
    for (const OptionRow &row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

bool is_option(const std::string &arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

// What each command needs besides its options; "" when it has it.
std::string missing_operands(const Options &o) {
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
    case Command::Help:
    case Command::Version: return "";
    }
    return "";
}

ParsedLine failure(const std::string &error) {
    ParsedLine parsed;
    parsed.error = error;
    return parsed;
}

}  // namespace

bool parse_only(const std::string &text, compare::ResultFilter *filter) {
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
        case ',': continue;
        default: return false;
        }
        any = true;
    }
    if (!any) return false;
    *filter = f;
    return true;
}

bool parse_date(const std::string &text, compare::EnteredDate *date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, used = 0;
    const char *s = text.c_str();
    if (std::sscanf(s, "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) return false;
    if (s[used] != '\0') {
        int more = 0;
        if ((s[used] != ' ' && s[used] != 'T') ||
            std::sscanf(s + used + 1, "%2d:%2d%n", &hour, &minute, &more) != 2 || more != 5 ||
            s[used + 1 + more] != '\0')
            return false;
    }
    if (hour > 23 || minute > 59 || hour < 0 || minute < 0) return false;
    // A date the calendar has: mktime's normalisation gives it back unchanged.
    const compare::CheckedDate checked = compare::check_date(day, month, year);
    if (!checked.valid || checked.day != day || checked.month != month || checked.year != year) return false;
    *date = compare::EnteredDate{day, month, year, hour, minute};
    return true;
}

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
    unsigned bit = 0;
    for (const CommandRow &row : kCommands)
        if (first == row.name) o.command = row.command, bit = row.bit;
    if (bit == 0) return failure("'" + first + "' is not a command (compare, scan, duplicates, usage)");

    bool options_ended = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (options_ended || !is_option(arg)) {
            if (!options_ended && arg == "--") options_ended = true;
            else o.operands.push_back(arg);
            continue;
        }
        if (arg == "--help") {
            o.command = Command::Help;
            parsed.ok = true;
            return parsed;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow *row = find_option(name);
        if (!row) return failure("unknown option --" + name);
        if (!(row->commands & bit)) return failure("--" + name + " is not an option of " + first);
        std::string value;
        if (row->takes_value) {
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            else if (i + 1 < args.size()) value = args[++i];
            else return failure("--" + name + " needs a value");
        } else if (equals != std::string::npos) {
            return failure("--" + name + " takes no value");
        }
        std::string error;
        if (!row->set(o, value, &error)) return failure(error);
    }
    const std::string missing = missing_operands(o);
    if (!missing.empty()) return failure(missing);
    parsed.ok = true;
    return parsed;
}

}  // namespace cli
