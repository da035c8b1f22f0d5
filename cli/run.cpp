// Reading the command line and running its command.
#include "cli/cli.h"

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/tables.h"
#include "compare/directory_path.h"
#include "compare/file_tables.h"

#include <new>

namespace cli {

namespace {

// The tables one command leaves behind, dropped so that the next run in the
// same process starts from nothing.
void drop_tables() {
    for (const char *name : {compare::kMasterTable, compare::kSlaveTable, compare::kOutputTable, compare::kDisplayedTable}) CloseTable(compare::kListCursor, name);
}

int run_command(const Options &options, const Console &console) {
    switch (options.command) {
    case Command::Compare: return compare_command(options, console);
    case Command::Scan: return scan_command(options, console);
    case Command::Duplicates: return duplicates_command(options, console);
    case Command::Usage: return usage_command(options, console);
    case Command::Sync: return sync_command(options, console);
    case Command::Apply: return apply_command(options, console);
    case Command::Help: std::fputs(help_text(), console.out); return kNoDifference;
    case Command::Version: std::fputs(version_text().c_str(), console.out); return kNoDifference;
    }
    return kTrouble;
}

// Every operand in one form before anything looks at it: "A/", "A//" and
// "A/." are "A" (on Windows "A\" too, which the status call would refuse),
// so that a tree named both ways is the same tree.
Options with_tidy_operands(Options options) {
    for (std::string &operand : options.operands)
        operand = compare::tidy_directory_path(operand, compare::native_path_style());
    return options;
}

}  // namespace

int run(const std::vector<std::string> &args, const Console &console) {
    const ParsedLine parsed = parse_command_line(args);
    if (!parsed.ok) {
        std::fprintf(console.err, "tarvik: %s\nTry 'tarvik --help'.\n", parsed.error.c_str());
        return kTrouble;
    }
    int code = kTrouble;
    try {
        code = run_command(with_tidy_operands(parsed.options), console);
    } catch (const std::bad_alloc &) {
        std::fprintf(console.err, "tarvik: out of memory\n");
    }
    drop_tables();
    kept_temporary_lines(console);
    std::fflush(console.out);
    return std::ferror(console.out) ? kTrouble : code;
}

}  // namespace cli
