// The case of a loaded list's names.  A list may hold its names and
// directories in any case: the comparer's own scans write them in upper
// case, a list written by another program may keep them as found.  Where
// names are compared without case (against a list, with --ignore-case, and
// always in the dialogs) a scan upper-cases the tree's names; a loaded list
// is taken the same way, by the same rule (list_path.h), so that its names
// pair with the tree's whatever case they were written in.
#ifndef COMPARE_LIST_CASE_H
#define COMPARE_LIST_CASE_H

#include "compare/file_list.h"
#include "qrt32.h"

#include <cstdint>

namespace compare {

// Upper-cases the list's names and directories, as a scan that does not
// keep case leaves them, and keeps them as they were for showing (the
// names as found, FileList::found_name); the list keeps its order, and one that was sorted
// on name then directory is sorted again when the new case changed that
// order.  A list already in upper case is left as it is.
void fold_list_case(FileList &list);

// The same for a side's table (file-table layout) in place; a table sorted
// on name and directory is sorted again.
void fold_table_case(int32_t cursor, const char *table);

}  // namespace compare

#endif
