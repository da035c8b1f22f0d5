// The engine's exact text: the form of the whole-base export that its import
// reads back byte for byte.  A file in it begins with a comment line of its
// own (every reader skips comments); each line holds one record, its fields
// exactly as held, joined by the separator.  A byte that cannot stand for
// itself there (the separator, CR, LF, NUL, DLE itself, and the "/" that
// would make a line a comment) is written as DLE and two upper-case hex
// digits.  Text that holds only what token mode 1 keeps needs none of it
// and is written as plain text, the file with no comment line.
#ifndef QRT_EXACT_TEXT_H
#define QRT_EXACT_TEXT_H

#include "qrt32.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrt {

// The first line of a file in exact text, line end included.
extern const char kExactTextMark[];

// True when the line (as read, with its line end) is that first line.
bool is_exact_text_mark(const char *line, size_t length);

// Appends the text of record recno in exact text.  Answers 0, or
// TB_ERR_RECNO when there is no such record.
int32_t append_exact_record(TableInfo *t, uint16_t recno, char separator, std::string &line);

// True when the record's line, written as plain text and read in token
// mode 1, gives the record back (so that it needs no exact text): its texts
// hold only what mode 1 keeps and no separator, no blank begins the line,
// and the line fits the plain import's line buffer.
bool reads_back_plain(TableInfo *t, uint16_t recno, char separator);

// Converts a line of exact text (without its line end) into a zeroed record
// image; answers 0, or TB_ERR_BAD_FILE for a line of another field count or
// with a broken escape.
int32_t exact_line_to_record(TableInfo *t, const char *line, size_t length, char separator,
                             uint8_t *image);

}  // namespace qrt

#endif
