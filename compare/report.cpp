// Writing the text report.  Every text is built as a string, so a path or
// name at the full width of its field fits whatever its length.
#include "compare/report.h"

#include "compare/compare.h"
#include "compare/record_text.h"
#include "platform/platform.h"

namespace compare {

namespace {

// Lines are gathered and written in blocks of about this many bytes.
constexpr size_t kWriteBlock = 64 * 1024;

// A CRC not read is said to be so: 0 there would claim a content.
std::string side_text(const char *side, const FileRecord &file) {
    const int32_t crc = file.crc;
    const std::string crc_text = crc_known(crc, file_size(file)) ? std::to_string(crc) : "not read";
    return std::string("\r\n") + side + " :Size :" + std::to_string(file_size(file)) + "\tDate :" +
           file_date_text(file.mtime) + "\tCRC :" + crc_text;
}

// The file at a position of a side as it is now; null when it has none.
const FileRecord *file_of(const SideFiles &side, uint32_t position, FileRecord &file) {
    return side.file_at(position, file) ? &file : nullptr;
}

}  // namespace

TableInfo *displayed_table(const DisplayedResults &tables) {
    TableInfo *displayed = GetTableInfo(tables.cursor, tables.displayed.c_str());
    return displayed && displayed->recordSize == sizeof(ResultRecord) ? displayed : nullptr;
}

ReportWriter::ReportWriter(const char *path) { cause_ = out_.open(path); }

void ReportWriter::add(const std::string &text) {
    pending_ += text;
    if (pending_.size() >= kWriteBlock) flush();
}

bool ReportWriter::finish() {
    if (!out_.is_open()) return false;
    flush();
    cause_ = out_.commit();
    return cause_ == 0;
}

void ReportWriter::flush() {
    if (pending_.empty()) return;
    out_.write(pending_.data(), static_cast<uint32_t>(pending_.size()));
    pending_.clear();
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

bool each_displayed_result(const DisplayedResults &tables, const DisplayedResultVisitor &each) {
    TableInfo *displayed = displayed_table(tables);
    if (!displayed) return false;
    const SideFiles master = tables.master_files(), slave = tables.slave_files();
    const uint16_t count = TbGetNbRecs(displayed);
    for (uint32_t i = 1; i <= count; ++i) {
        const ResultRecord &result = *result_record_at(displayed, static_cast<uint16_t>(i));
        const ResultFiles files = result_files(result);
        FileRecord master_file, slave_file;
        each(result, file_of(master, files.master, master_file), file_of(slave, files.slave, slave_file));
    }
    return true;
}

int32_t write_report(const char *path, const DisplayedResults &tables, const std::string &date) {
    TableInfo *displayed = displayed_table(tables);
    if (!displayed || !path) return 1;
    ReportWriter file(path);
    if (!file.is_open()) return file.cause();
    file.add(report_header(TbGetNbRecs(displayed), date));
    each_displayed_result(tables, [&](const ResultRecord &result, const FileRecord *master, const FileRecord *slave) {
        file.add(report_line(result, master, slave));
    });
    return file.finish() ? 0 : file.cause();
}

}  // namespace compare
