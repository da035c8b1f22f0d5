// The help text and the version line.
#include "cli/commands.h"

#include "tarvik_version.h"

namespace cli {

const char *help_text() {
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
           "Each result is one line: name, tab, code, tab, directory.  The code has T\n"
           "(time), S (size), C (CRC), R (removed: master only), N (new: slave only) or\n"
           "D (duplicate name) at its place in \"------\".\n"
           "\n"
           "  --crc           compute a CRC of every file's contents, and compare it\n"
           "                  (duplicates: same name and same CRC)\n"
           "  --relative      directories relative to the scanned one, so that two roots\n"
           "                  compare (full paths without drive otherwise)\n"
           "  --one-level     do not scan subdirectories\n"
           "  --filters BASE.MBF\n"
           "                  leave out of every scanned directory what the filter base\n"
           "                  file (FOLVANE.MBF, as the filter dialog saves it) excludes;\n"
           "                  a list file is taken as it was saved, unfiltered\n"
           "  --name-only     pair files on their name alone, wherever they are\n"
           "  --only LETTERS  show only results with one of these letters (T,S,C,R,N,D)\n"
           "  --report FILE   write the text report of the result dialog to FILE\n"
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
           "  --quiet         no progress line on standard error\n"
           "  --help          this text\n"
           "  --version       the version\n"
           "\n"
           "Exit status: 0 no result, 1 results shown, 2 trouble (an unreadable side, a\n"
           "bad list or filter file, a bad option, or files left out of a scan).\n";
}

std::string version_text() { return std::string("tarvik ") + TARVIK_VERSION + "\n"; }

int exit_code(bool trouble, uint32_t displayed) {
    if (trouble) return kTrouble;
    return displayed > 0 ? kDifferencesFound : kNoDifference;
}

}  // namespace cli
