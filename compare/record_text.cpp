// Texts made from record fields.
#include "compare/record_text.h"

#include "compare/date_text.h"
#include "platform/platform.h"

#include <ctime>

namespace compare {

// Each date is converted on its own, so in zoom_file_text a time that cannot be converted leaves
// its label with nothing after it, and the other lines stand.
std::string file_date_text(uint32_t seconds) {
    std::tm local{};
    if (!platform::local_time(seconds, &local)) return "";
    return date_text(local);
}

std::string zoom_file_text(const FileRecord &record) {
    // Signed, so a CRC with its top bit set prints negative: 0xFFFFFFFF gives -1.
    const int32_t crc = record.crc;
    return "Path :" + field_text(record.szPath, sizeof record.szPath) + "\r\nFile :" + field_text(record.szFileName, sizeof record.szFileName) +
           "\r\nSize :" + std::to_string(file_size(record)) +
           "\r\nCreation      date :" + file_date_text(record.ctime) +
           "\r\nModification date :" + file_date_text(record.mtime) +
           "\r\nLast access date :" + file_date_text(record.atime) + "\r\nCRC :" + std::to_string(crc);
}

}  // namespace compare
