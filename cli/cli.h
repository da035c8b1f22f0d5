// The command-line comparer: compare two trees (or a tree and a saved list),
// save a list, find duplicate names, find files by date, with the same scan,
// compare, search and report code the dialogs use.  The program's main()
// hands its arguments to run(); nothing here knows windows.
#ifndef CLI_CLI_H
#define CLI_CLI_H

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// The exit codes of diff: no difference, differences found, trouble (an
// unreadable side, a bad list file, a bad option, files left out).
enum ExitCode { kNoDifference = 0, kDifferencesFound = 1, kTrouble = 2 };

// Where the program writes: results to out, messages and the progress line
// to err (the progress line only when err is a terminal).
struct Console {
    std::FILE *out = stdout;
    std::FILE *err = stderr;
    bool err_is_terminal = false;
};

// Runs one command line, the program's name left out; answers the exit code.
int run(const std::vector<std::string> &args, const Console &console);

}  // namespace cli

#endif
