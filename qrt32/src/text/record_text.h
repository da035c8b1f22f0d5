// A record as delimited text: the text of each field (TbGetValue) joined by
// a one-byte separator.  Shared by the record operations and the exporter.
#ifndef QRT_RECORD_TEXT_H
#define QRT_RECORD_TEXT_H

#include "qrt32.h"

#include <cstdint>
#include <string>

namespace qrt {

// Appends the text of record recno to line; answers 0, or TB_ERR_RECNO
// when there is no such record.
int32_t append_record_text(TableInfo *t, uint16_t recno, char separator, std::string &line);

}  // namespace qrt

#endif
