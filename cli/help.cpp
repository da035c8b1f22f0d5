// The help text and the version line.
#include "cli/commands.h"

#include "tarvik_version.h"

namespace cli {

// Holds what the program says about itself and the rule that turns a finished command into its
// exit status. The functions share no state and do not call one another, but they must agree: the
// statuses promised at the end of the help are the values exit_code picks from ExitCode in
// cli/cli.h, so a change to one needs a change to the other. The compare command calls exit_code
// last, once its output is written, because a report that could not be written also counts as
// trouble. Both texts end in a line feed of their own.
const char *help_text() {
    // Adjacent literals join into one string, so each piece has to carry its own line feed;
    // without it, two lines of the help run together. The string lives as long as the program, and
    // a caller must not free it. Descriptions start after 18 characters; an option too long for
    // that, such as --filters BASE.MBF, has its description begin on the next line. In the sample
    // code -TS--C the letters stand at places two, three and six, so time, size and CRC all
    // differ.
    return "Usage: tarvik compare [OPTION]... MASTER SLAVE\n"
           "       tarvik scan [OPTION]... DIR... --save LIST.db\n"
           "       tarvik duplicates [OPTION]... MASTER\n"
           "       tarvik usage --after|--at|--before DATE --modified|--created|--accessed MASTER\n"
           "       tarvik --help | --version\n"
           "\n"
           "Compares directory trees file by file (modification time, size, CRC), as the\n"
           "comparer's dialogs do.  MASTER and SLAVE are each a directory or a list file\n"
           "saved by the dialogs or by 'tarvik scan'.\n"
           "\n"
           "Each result is one line on standard output: its code, two blanks and its path\n"
           "below the root as found on disk (\"-TS--C  sub/File.h\").  The code has T\n"
           "(time), S (size), C (CRC), R (removed: master only), N (new: slave only) or\n"
           "D (duplicate name) at its place in \"------\".  Counts and errors go to\n"
           "standard error.\n"
           "\n"
           "  -c, --crc       compute a CRC of every file's contents, and compare it\n"
           "                  (duplicates: files of the same name and the same CRC,\n"
           "                  wherever they stand)\n"
           "  --full-path     keep full directories (without drive) as the dialogs' \"Use\n"
           "                  full path\"; a list saved so pairs with a tree only then\n"
           "  --relative      directories relative to the scanned one, so that two roots\n"
           "                  compare: the default\n"
           "  -1, --one-level do not scan subdirectories\n"
           "  -r, --recursive scan subdirectories: the default, accepted as diff -r is\n"
           "  --filters BASE.MBF\n"
           "                  leave out of every scanned directory what the filter base\n"
           "                  file (FOLVANE.MBF, as the filter dialog saves it) excludes;\n"
           "                  a list file is taken as it was saved, unfiltered\n"
           "  --name-only     pair files on their name alone, wherever they are\n"
           "  --time-window SECONDS\n"
           "                  (compare) times at most SECONDS apart are equal (default 0;\n"
           "                  2 for copies on FAT and exFAT, which keep 2-second steps)\n"
           "  --ignore-dst    (compare) times exactly an hour apart (give or take the\n"
           "                  window) are equal: copies shifted at a daylight-saving change\n"
           "  --only LETTERS  show only results with one of these letters (T,S,C,R,N,D)\n"
           "  --format=line|table|json\n"
           "                  line: the default; table: name, tab, code, tab, directory\n"
           "                  as the lists keep it; json: one object a line (path, code,\n"
           "                  each side's size, time and CRC where known; path_bytes,\n"
           "                  base64, for a path that is not UTF-8); line and table quote\n"
           "                  a name with control bytes, quotes or backslashes as git does\n"
           "  -0, --null      end each result with NUL instead of a line feed (xargs -0),\n"
           "                  every name exact (in the table format each field ends so)\n"
           "  --ignore-case   compare names without regard to case, as the dialogs do\n"
           "                  (always so in tarvik.exe, and against a saved list)\n"
           "  -o, --report FILE\n"
           "                  write the text report of the result dialog to FILE\n"
           "                  instead of the lines\n"
           "  --save LIST.db  (scan) the list file to write\n"
           "  --format=table|list\n"
           "                  (scan) a table file (at most 65,535 files; what the dialogs\n"
           "                  and other programs read) or the comparer's own list file\n"
           "                  (any number); without it, a table file when the files fit\n"
           "  --after DATE, --at DATE, --before DATE\n"
           "                  (usage) files whose time stamp lies after, on or before\n"
           "                  DATE: YYYY-MM-DD or \"YYYY-MM-DD HH:MM\", local time\n"
           "  --modified, --created, --accessed\n"
           "                  (usage) the time stamp looked at\n"
           "  -q, --quiet     no progress line, and no count lines on standard error but\n"
           "                  those of files or directories lost, or of a side with no\n"
           "                  files (errors stay)\n"
           "  --verbose       name on standard error each link not followed\n"
           "  --help          this text\n"
           "  --version       the version\n"
           "\n"
           "Exit status: 0 no result, 1 results shown, 2 trouble (an unreadable side, a\n"
           "bad list or filter file, a bad option, or files left out of a scan).  A link\n"
           "to a file is followed and its file compared; links to directories, links\n"
           "whose target is gone and loops of links are not followed: they are counted\n"
           "on standard error, and are no trouble.\n";
}

// The std::string on the left is what makes + join text, since two plain literals cannot be added.
// The result is a new string owned by the caller, unlike the help text.
std::string version_text() { return std::string("tarvik ") + TARVIK_VERSION + "\n"; }

// The count is of results displayed, not of results found: the compare counts a finding only after
// result_shown has let it through, so differences that --only hides leave it at 0 and the status
// says no difference.
int exit_code(bool trouble, uint32_t displayed) {
    // Tested before the count, so that 12 displayed results from an incomplete scan answer 2 and
    // not 1; a script then cannot take a partial comparison for a full one.
    if (trouble) return kTrouble;
    return displayed > 0 ? kDifferencesFound : kNoDifference;
}

}  // namespace cli
