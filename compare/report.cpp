// Writing the text report.  Every text is built as a string, so a path or
// name at the full width of its field fits whatever its length.
#include "compare/report.h"

#include "compare/record_text.h"
#include "platform/platform.h"

#include <cstring>

namespace compare {

namespace {

// Lines are gathered and written in blocks of about this many bytes.
constexpr size_t kWriteBlock = 64 * 1024;

std::string side_text(const char *side, const FileRecord &file) {
    const int32_t crc = file.crc;
    return std::string("\r\n") + side + " :Size :" + std::to_string(file_size(file)) + "\tDate :" +
           file_date_text(file.mtime) + "\tCRC :" + std::to_string(crc);
}

const FileRecord *file_of(TableInfo *table, uint16_t recno) {
    if (recno == 0 || !table || recno > TbGetNbRecs(table)) return nullptr;
    return file_record_at(table, recno);
}

}  // namespace

ReportWriter::ReportWriter(const char *path) {
    // Renaming over a read-only file would succeed on POSIX; it is refused
    // as Windows refuses to open it for writing.
    if (!path || platform::file_is_read_only(path)) return;
    target_ = path;
    temp_.assign(target_.size() + 8, '\0');
    file_ = platform::open_temporary_beside(path, &temp_[0], temp_.size());
    temp_.resize(std::strlen(temp_.c_str()));
}

ReportWriter::~ReportWriter() { discard(); }

void ReportWriter::add(const std::string &text) {
    pending_ += text;
    if (pending_.size() >= kWriteBlock) flush();
}

bool ReportWriter::finish() {
    if (file_ < 0) return false;
    flush();
    platform::file_close(file_);
    file_ = -1;
    if (ok_ && platform::file_rename_replace(temp_.c_str(), target_.c_str()) == 0) return true;
    platform::file_delete(temp_.c_str());
    return false;
}

void ReportWriter::flush() {
    if (pending_.empty()) return;
    const int32_t written =
        ok_ && file_ >= 0 ? platform::file_write(file_, pending_.data(), static_cast<uint32_t>(pending_.size())) : -1;
    if (written < 0 || static_cast<size_t>(written) != pending_.size()) ok_ = false;
    pending_.clear();
}

// A report that was not finished leaves no temporary file behind.
void ReportWriter::discard() {
    if (file_ < 0) return;
    platform::file_close(file_);
    file_ = -1;
    platform::file_delete(temp_.c_str());
}

std::string report_header(uint32_t count, const std::string &date) {
    return "Number of selected result :" + std::to_string(count) + "\t " + date +
           "\n\r\n"
           "-T---- Time diff.\r\n"
           "--S--- Size diff.\r\n"
           "---R-- Removed\r\n"
           "---N-- New\r\n"
           "----D- Duplicate file\r\n"
           "-----C CRC diff.\r\n"
           "\r\n";
}

std::string report_line(const ResultRecord &result, const FileRecord *master, const FileRecord *slave) {
    std::string line = field_text(result.szDiff, sizeof result.szDiff) + "\t" +
                       field_text(result.szPath, sizeof result.szPath) +
                       field_text(result.szFileName, sizeof result.szFileName);
    if (master) line += side_text("Master", *master);
    if (slave) line += side_text("Slave", *slave);
    return line + "\r\n";
}

int32_t write_report(const char *path, const DisplayedResults &tables, const std::string &date) {
    TableInfo *displayed = GetTableInfo(tables.cursor, tables.displayed.c_str());
    if (!displayed || displayed->recordSize != sizeof(ResultRecord) || !path) return 1;
    ReportWriter file(path);
    if (!file.is_open()) return 1;
    TableInfo *master = GetTableInfo(tables.cursor, tables.master.c_str());
    TableInfo *slave = GetTableInfo(tables.cursor, tables.slave.c_str());
    const uint16_t count = TbGetNbRecs(displayed);
    file.add(report_header(count, date));
    for (uint32_t i = 1; i <= count; ++i) {
        const ResultRecord &result = *result_record_at(displayed, static_cast<uint16_t>(i));
        const uint16_t master_recno = result.wRecMaster, slave_recno = result.wRecSlave;
        file.add(report_line(result, file_of(master, master_recno), file_of(slave, slave_recno)));
    }
    return file.finish() ? 0 : 1;
}

}  // namespace compare
