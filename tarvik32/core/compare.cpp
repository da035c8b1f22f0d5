// The compare of master against slave.
#include "core/compare.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

namespace {

bool is_file_table(const TableInfo *table) {
    return table && table->recordSize == sizeof(FileRecord);
}

// The marks are written in place, in the slave record the engine hands out
// (the record layout is the contract with the engine).  Going through
// TbSetField would take the engine's guarded-copy lock for every one of up
// to three writes per slave file, more than the whole search costs.
FileRecord &slave_record(TableInfo *slave, uint16_t recno) {
    return *static_cast<FileRecord *>(TbGetRecordAddress(slave, recno));
}

// A compare resets the code of each slave record it had marked before.
void clear_old_marks(TableInfo *slave) {
    const uint16_t count = TbGetNbRecs(slave);
    for (uint32_t n = 1; n <= count; ++n) {
        FileRecord &record = slave_record(slave, static_cast<uint16_t>(n));
        if (record.wCheck == 0) continue;
        record.wCheck = 0;
        std::memset(record.szDiff, 0, sizeof record.szDiff);
        std::memcpy(record.szDiff, kNoDifference, sizeof kNoDifference);
    }
}

void add_result(TableInfo *output, const ResultRecord &result) {
    TbAddRecord(output, &result, sizeof result, TB_ADD_LAST);
}

// Time, size and CRC of a master file and its partner, each on its own; one
// result record for all that differ.
void compare_pair(const FileRecord &master, uint16_t i, const FileRecord &slave, uint16_t j,
                  TableInfo *output) {
    ResultRecord result = blank_result();
    bool differs = false;
    auto finding = [&](int position, char letter, DifferenceBit bit) {
        mark_result(result, position, letter, bit);
        differs = true;
    };
    const int32_t master_time = master.mtime, slave_time = slave.mtime;
    const int32_t master_size = master.st_size, slave_size = slave.st_size;
    const int32_t master_crc = master.crc, slave_crc = slave.crc;
    if (master_time != slave_time) finding(kTimePosition, 'T', kTimeBit);
    if (master_size != slave_size) finding(kSizePosition, 'S', kSizeBit);
    if (master_crc != slave_crc) finding(kCrcPosition, 'C', kCrcBit);
    if (!differs) return;
    name_result(result, master);
    result.wRecMaster = i;
    result.wRecSlave = j;
    add_result(output, result);
}

void report_removed(const FileRecord &master, uint16_t i, TableInfo *output) {
    ResultRecord result = blank_result();
    name_result(result, master);
    mark_result(result, kPresencePosition, 'R', kRemovedBit);
    result.wRecMaster = i;
    add_result(output, result);
}

void report_new(TableInfo *slave, TableInfo *output) {
    const uint16_t count = TbGetNbRecs(slave);
    for (uint32_t n = 1; n <= count; ++n) {
        const uint16_t j = static_cast<uint16_t>(n);
        FileRecord &file = slave_record(slave, j);
        if (file.wCheck != 0) continue;
        ResultRecord result = blank_result();
        name_result(result, file);
        mark_result(result, kPresencePosition, 'N', kNewBit);
        result.wRecSlave = j;
        add_result(output, result);
        file.wCheck = 1;
    }
}

}  // namespace

ResultRecord blank_result() {
    ResultRecord result;
    std::memset(&result, 0, sizeof result);
    std::memcpy(result.szDiff, kNoDifference, sizeof kNoDifference);
    return result;
}

void mark_result(ResultRecord &result, int position, char letter, DifferenceBit bit) {
    result.szDiff[position] = letter;
    result.wDifference = static_cast<uint16_t>(result.wDifference | bit);
}

void name_result(ResultRecord &result, const FileRecord &file) {
    std::memcpy(result.szFileName, file.szFileName, sizeof result.szFileName);
    std::memcpy(result.szPath, file.szPath, sizeof result.szPath);
}

uint16_t CompareTables(TableInfo *master, TableInfo *slave, TableInfo *output, int32_t key_fields) {
    if (!is_file_table(master) || !is_file_table(slave) || !output) return 0;
    clear_old_marks(slave);
    const uint16_t count = TbGetNbRecs(master);
    for (uint32_t n = 1; n <= count; ++n) {
        const uint16_t i = static_cast<uint16_t>(n);
        const FileRecord &file = *FileRecordAt(master, i);
        const uint16_t j = static_cast<uint16_t>(TbSearchRef(slave, key_fields, &file));
        if (j == 0) {
            report_removed(file, i, output);
            continue;
        }
        FileRecord &partner = slave_record(slave, j);
        compare_pair(file, i, partner, j, output);
        partner.wCheck = 1;
    }
    report_new(slave, output);
    return count;
}

uint16_t RunCompare(const CompareRequest &request) {
    if (request.output.empty() || request.master.empty() || request.slave.empty()) return 0;
    const int32_t cursor = request.cursor;
    const uint16_t m = GetNbRecs(cursor, request.master.c_str());
    const uint16_t s = GetNbRecs(cursor, request.slave.c_str());
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    DefineResultTable(cursor, output_name, std::max(m, s), request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    TableInfo *master = GetTableInfo(cursor, request.master.c_str());
    TableInfo *slave = GetTableInfo(cursor, request.slave.c_str());
    if (!output || !master || !slave || m == 0 || s == 0) return 0;
    return CompareTables(master, slave, output, request.key_fields);
}

}  // namespace tarvik
