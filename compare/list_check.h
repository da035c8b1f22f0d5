// Whether a loaded list is one a scan could have written.  A table file has
// no checksum, and a list file's checksum proves only that its bytes are the
// ones written, not who wrote them; these checks refuse a list whose records
// no scan gives (a name that climbs out of its directory, a control
// character, a file entered twice) before it is compared, shown or acted on.
// One rule for every kind of list, wherever it is loaded.
#ifndef COMPARE_LIST_CHECK_H
#define COMPARE_LIST_CHECK_H

#include "qrt32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace compare {

struct ListFault {
    uint64_t record = 0;  // 1-based; 0 when every record is plausible
    std::string what;     // what is wrong with it, for the user
};

// What is wrong with a file's name as a list gives it (any bytes), or "":
// empty, "." or "..", a control character (NUL too), a path separator.
// A list that keeps names apart from their directories (the list file) may
// hold a backslash in a name where the system allows one (natively, not on
// Windows): `backslash_is_a_byte`.  A table file may not: its directory
// field is read with backslashes, and its names are shown on Windows.
const char *name_fault(std::string_view name, bool backslash_is_a_byte);
// Whether the system's names may hold a backslash (its separator is '/').
bool backslash_is_a_byte_here();
// What is wrong with a directory as a list gives it, or "": not beginning
// and ending with a backslash, a control character, a slash, a "." or ".."
// component.
const char *directory_fault(std::string_view directory);
// What is wrong with a size, or "": beyond the signed 64 bits a system gives.
const char *size_fault(uint64_t size);

// A file as the check for files entered twice sees it: its volume, its
// directory and its name.
struct FileKey {
    uint16_t dev = 0, rdev = 0;
    std::string_view file_system, directory, name;
};

// The first file (1-based, `again`) whose volume, directory and name an
// earlier file (`first`) has too; 0 and 0 when there is none.  Two files of
// an upper-case key with a letter in it pass: a scan that upper-cases
// names (as the dialogs list a case-sensitive tree) makes them from names
// apart only by case.  Memory: 16 bytes a file while it runs.
struct Twice {
    uint64_t again = 0, first = 0;
};
Twice first_file_entered_twice(uint64_t count, const std::function<FileKey(uint64_t index)> &key_at);
class FileList;
// The same over a list's files in its order; `in_key_order`: the files are
// sorted on name then directory (as a scan leaves them), so that a file
// entered twice stands among the files of its name and directory.
Twice first_file_entered_twice(const FileList &list, bool in_key_order);

// The first implausible record of a table of the file-table layout: a text
// field without its NUL inside its width, an implausible name, directory or
// size (above), a file entered twice.
ListFault first_implausible_record(TableInfo *table);

// The same for a list in memory, before it is written as a list file: the
// first implausible directory (`directory` set) or file (its position),
// or a file entered twice.
struct ListFileFault {
    bool directory = false;
    uint64_t place = 0;  // 1-based; 0 when every record is plausible
    std::string what;
};
ListFileFault first_implausible_file(const FileList &list);
// "directory N: WHAT" or "file N: WHAT".
std::string fault_text(const ListFileFault &fault);
// The fault of a file entered twice, with the file's kind ("record", "file").
std::string twice_text(const char *kind, uint64_t first);

// "record N: WHAT", the text of a fault.
std::string fault_text(const ListFault &fault);

}  // namespace compare

#endif
