// The compare of master against slave.
#include "core/compare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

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

bool same_contents(const FileRecord &a, const FileRecord &b) {
    return a.mtime == b.mtime && file_size(a) == file_size(b) && a.crc == b.crc;
}

// One compare: pairs the records, then writes the findings in master order.
class Comparison {
public:
    Comparison(TableInfo *master, TableInfo *slave, TableInfo *output, int32_t key_fields)
        : master_(master), slave_(slave), output_(output), key_fields_(key_fields) {}

    uint16_t run() {
        clear_old_marks(slave_);
        const uint16_t count = TbGetNbRecs(master_);
        first_.assign(count + 1u, 0);
        partner_.assign(count + 1u, 0);
        pair_exact_matches(count);
        pair_the_rest(count);
        for (uint32_t n = 1; n <= count; ++n) report(static_cast<uint16_t>(n));
        report_new();
        return count;
    }
    uint32_t not_listed() const { return not_listed_; }

private:
    const FileRecord &master_record(uint16_t i) { return *FileRecordAt(master_, i); }

    bool in_run(uint16_t j, const FileRecord &master) {
        return j != 0 && j <= TbGetNbRecs(slave_) && same_key(slave_record(slave_, j), master, key_fields_);
    }

    // The first slave record of the run of equal keys that `wanted` accepts
    // and that no master record has taken yet; 0 when there is none.
    template <typename Wanted>
    uint16_t free_in_run(uint16_t i, Wanted wanted) {
        const FileRecord &master = master_record(i);
        for (uint32_t j = first_[i]; in_run(static_cast<uint16_t>(j), master); ++j) {
            FileRecord &candidate = slave_record(slave_, static_cast<uint16_t>(j));
            if (candidate.wCheck == 0 && wanted(master, candidate)) return static_cast<uint16_t>(j);
        }
        return 0;
    }

    void take(uint16_t i, uint16_t j) {
        partner_[i] = j;
        slave_record(slave_, j).wCheck = 1;
    }

    // Names that differ only in case share a key: a master file is first
    // paired with a slave file of its key that is exactly like it, so that a
    // tree compared with a copy of itself shows no difference.
    void pair_exact_matches(uint16_t count) {
        for (uint32_t n = 1; n <= count; ++n) {
            const uint16_t i = static_cast<uint16_t>(n);
            first_[i] = static_cast<uint16_t>(TbSearchRef(slave_, key_fields_, &master_record(i)));
            if (first_[i] == 0) continue;
            const uint16_t j = free_in_run(i, same_contents);
            if (j != 0) take(i, j);
        }
    }

    // The others take the free slave files of their key in order; when none
    // is left, the first of the key, as a lone match would.
    void pair_the_rest(uint16_t count) {
        for (uint32_t n = 1; n <= count; ++n) {
            const uint16_t i = static_cast<uint16_t>(n);
            if (partner_[i] != 0 || first_[i] == 0) continue;
            const uint16_t j = free_in_run(i, [](const FileRecord &, const FileRecord &) { return true; });
            take(i, j != 0 ? j : first_[i]);
        }
    }

    void add(const ResultRecord &result) {
        if (TbAddRecord(output_, &result, sizeof result, TB_ADD_LAST) != TB_OK) ++not_listed_;
    }

    void report(uint16_t i) {
        const FileRecord &file = master_record(i);
        if (partner_[i] == 0) report_removed(file, i);
        else compare_pair(file, i, slave_record(slave_, partner_[i]), partner_[i]);
    }

    // Time, size and CRC of a master file and its partner, each on its own;
    // one result record for all that differ.
    void compare_pair(const FileRecord &master, uint16_t i, const FileRecord &slave, uint16_t j) {
        ResultRecord result = blank_result();
        bool differs = false;
        auto finding = [&](int position, char letter, DifferenceBit bit) {
            mark_result(result, position, letter, bit);
            differs = true;
        };
        const int32_t master_time = master.mtime, slave_time = slave.mtime;
        const int32_t master_crc = master.crc, slave_crc = slave.crc;
        if (master_time != slave_time) finding(kTimePosition, 'T', kTimeBit);
        if (file_size(master) != file_size(slave)) finding(kSizePosition, 'S', kSizeBit);
        if (master_crc != slave_crc) finding(kCrcPosition, 'C', kCrcBit);
        if (!differs) return;
        name_result(result, master);
        result.wRecMaster = i;
        result.wRecSlave = j;
        add(result);
    }

    void report_removed(const FileRecord &master, uint16_t i) {
        ResultRecord result = blank_result();
        name_result(result, master);
        mark_result(result, kPresencePosition, 'R', kRemovedBit);
        result.wRecMaster = i;
        add(result);
    }

    void report_new() {
        const uint16_t count = TbGetNbRecs(slave_);
        for (uint32_t n = 1; n <= count; ++n) {
            const uint16_t j = static_cast<uint16_t>(n);
            FileRecord &file = slave_record(slave_, j);
            if (file.wCheck != 0) continue;
            ResultRecord result = blank_result();
            name_result(result, file);
            mark_result(result, kPresencePosition, 'N', kNewBit);
            result.wRecSlave = j;
            add(result);
            file.wCheck = 1;
        }
    }

    TableInfo *master_, *slave_, *output_;
    int32_t key_fields_;
    std::vector<uint16_t> first_;    // per master record: the first slave record of its key
    std::vector<uint16_t> partner_;  // per master record: the slave record paired with it
    uint32_t not_listed_ = 0;
};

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

uint16_t CompareTables(TableInfo *master, TableInfo *slave, TableInfo *output, int32_t key_fields,
                       uint32_t *not_listed) {
    if (not_listed) *not_listed = 0;
    if (!is_file_table(master) || !is_file_table(slave) || !output) return 0;
    Comparison comparison(master, slave, output, key_fields);
    const uint16_t count = comparison.run();
    if (not_listed) *not_listed = comparison.not_listed();
    return count;
}

uint16_t RunCompare(const CompareRequest &request, uint32_t *not_listed) {
    if (not_listed) *not_listed = 0;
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
    return CompareTables(master, slave, output, request.key_fields, not_listed);
}

std::string NotListedText(uint32_t not_listed) {
    if (not_listed == 0) return "";
    char text[80];
    std::snprintf(text, sizeof text, "%d results were not listed: the result list is full", static_cast<int>(not_listed));
    return text;
}

}  // namespace tarvik
