// Files that keep a scan with CRCs running until the scenario lets it end.
//
// A scenario that presses buttons while a scan runs needs the scan to be
// still running then, however busy the machine, and often needs it to end
// afterwards.  These files are sparse files of a terabyte each (no disk
// taken), which the scan's CRC threads would read for many minutes;
// release() cuts them to nothing: the reads under way meet the files' end
// and the scan ends at once.
#ifndef TARVIK_GUI_HELD_TREE_H
#define TARVIK_GUI_HELD_TREE_H

#include <cstdint>
#include <string>

namespace gui {

class HeldTree {
public:
    // A fresh directory of this name holding `files` held files.
    HeldTree(const std::string &name, int files);

    const std::string &root() const { return root_; }
    int files() const { return files_; }

    // The files at their full size again, for the next scan.
    bool hold() const;
    // The files cut to no byte: a scan reading them ends at once.
    bool release() const;

private:
    bool size_all(uint64_t size) const;

    std::string root_;
    int files_;
};

}  // namespace gui

#endif
