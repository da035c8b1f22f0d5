// What the main dialog says when a scan has ended: the counts box and the
// warning after it.
#ifndef TARVIK_SCAN_TEXTS_H
#define TARVIK_SCAN_TEXTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "compare/scan.h"

namespace tarvik {

// "%d Directory and %d Files were scanned" with the number of list lines and
// records, followed, one a line, by what the user must see at once: how many
// files were not listed, when any were, how many directory lines lie inside
// an excluded directory (none of their files is taken), and that the include
// list took no file, when it is empty.
std::string scan_counts_text(size_t list_lines, const compare::ScanResult &result,
                             bool include_list_empty = false);

// The warning after the counts box: what was lost and why (the core's
// report), and what the user can do when the list was full.  Empty when
// nothing was lost.
std::string scan_losses_text(const compare::ScanResult &result, const std::vector<compare::TopNotScanned> &tops);

}  // namespace tarvik

#endif
