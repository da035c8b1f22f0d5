// Whether a loaded list is one a scan could have written.  The table-file
// format has no checksum, so a list whose bytes were damaged loads as well as
// a good one; these checks refuse one whose records no scan gives, before it
// is compared and gives wrong results.
#ifndef COMPARE_LIST_CHECK_H
#define COMPARE_LIST_CHECK_H

#include "qrt32.h"

#include <cstdint>
#include <string>

namespace compare {

struct ListFault {
    uint16_t record = 0;  // 1-based; 0 when every record is plausible
    std::string what;     // what is wrong with it, for the user
};

// The first implausible record of a table of the file-table layout: a text
// field without its NUL inside its width, a file name that is empty or holds
// a control character or a path separator, a directory that does not begin
// and end with a backslash or holds a control character, a size beyond what
// a size can be.
ListFault first_implausible_record(TableInfo *table);

// "record N: WHAT", the text of a fault.
std::string fault_text(const ListFault &fault);

}  // namespace compare

#endif
