// The fixture of the scenarios on sides of more files than a table holds: a
// master and a slave tree of 200,000 files each (2,000 directories of 100
// files), the slave a copy of the master with 1% of its files changed, and
// what the dialogs must show of them, derived from how they were made.
//
// The trees are made once per test program, on first use, by
// make_files.py (beside gui_tests.exe) run natively: written from here,
// every file would cost several round trips to the Wine server, minutes for
// the two trees.  (The GUI tests run under Wine only, which starts a Unix
// program as any other.)  Trees that an earlier run made are kept when
// they are still exactly as planned, file by file.
#ifndef TARVIK_GUI_LARGE_TREES_H
#define TARVIK_GUI_LARGE_TREES_H

#include <cstdint>
#include <string>
#include <vector>

namespace large_trees {

constexpr int kDirectories = 2000;
constexpr int kFilesPerDirectory = 100;
constexpr int kFiles = kDirectories * kFilesPerDirectory;  // in each tree

// Modification (and access) times of the files.
constexpr int64_t kWritten = 1600000000;         // 2020-09-13, most files
constexpr int64_t kRewritten = kWritten + 3600;  // the slave's changed times
constexpr int64_t kLate = 1700000000;            // 2023-11-14, a few files on both sides

// One file as a list keeps it with relative paths.
struct File {
    std::string directory;  // "\D0042\"
    std::string name;       // "F004213.TXT"
    uint32_t size = 0;
    int64_t written = 0;
};

// A finding of the compare: its code and the positions (0-based, in list
// order) of its master and slave file; -1 for none.
struct Finding {
    std::string code;
    int master = -1;
    int slave = -1;
};

struct Trees {
    std::string master, slave;  // the roots, Windows paths
    // In list order: by name, then by directory.
    std::vector<File> master_files, slave_files;
    // Every difference, in the order of the compare: master order, then the
    // slave files no master file has.  500 each of removed, bigger, written
    // at another time, and new.
    std::vector<Finding> findings;
    // Master positions of the files whose name is also another's (planted:
    // two of one name, three of another), in list order.
    std::vector<int> duplicates;
    // Master positions of the files written at kLate, in list order.
    std::vector<int> late;
    // Why the trees could not be made; empty when they were.
    std::string fault;
};

// The trees, made on the first call.
const Trees &trees();

// A file's line in the main dialog's list: its directory, then its name.
inline std::string list_line(const File &file) { return file.directory + file.name; }

}  // namespace large_trees

#endif
