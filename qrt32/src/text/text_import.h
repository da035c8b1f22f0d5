// The loops that apply every record line of a text file to a table.
#ifndef QRT_TEXT_IMPORT_H
#define QRT_TEXT_IMPORT_H

#include "qrt32.h"

#include <string>

namespace qrt {

// What a loop over a text file came to, beside its answer (the last record
// line's result, -1 both for a file that could not be opened and for a last
// line that replaced a record).
struct ImportOutcome {
    bool opened = false;     // the text file could be read
    int32_t failed = TB_OK;  // the first record line that failed; a replaced record is none
};

// The loop of the base operations: ImportASCII2Table (DeleteASCIIInTable
// when deletes) in token mode 1, meant for text typed by hand, except that a
// file the whole-base export wrote in exact text is read back exactly.
int32_t apply_base_text(int32_t client, const char *path, TableInfo *t, int32_t separator,
                        bool deletes, ImportOutcome *outcome);

// The error file of a text file: its path up to the last "." of its last
// part, then ".ERR"; ".ERR" appended when that part has no dot; "" (none)
// when its last part's only dot begins it.
std::string error_file_path(const std::string &text_path);

}  // namespace qrt

#endif
