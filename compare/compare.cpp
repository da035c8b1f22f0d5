// The compare of master against slave.
#include "compare/compare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace compare {

namespace {

bool is_file_table(const TableInfo *table) {
    return table && table->recordSize == sizeof(FileRecord);
}

// A compare resets the code of each slave record it had marked before.  The
// marks are written in place, in the record memory the engine hands out (the
// record layout is the contract with the engine): TbSetField would take the
// engine's guarded-copy lock for every one of up to three writes per slave
// file, more than the whole search costs.
void clear_old_marks(const FileSpan &slave) {
    for (uint32_t n = 0; n < slave.count; ++n) {
        FileRecord &record = *slave.records[n];
        if (record.wCheck == 0) continue;
        record.wCheck = 0;
        std::memset(record.szDiff, 0, sizeof record.szDiff);
        std::memcpy(record.szDiff, kNoDifference, sizeof kNoDifference);
    }
}


// A record number for a result field: records past 65,535 (only in a file
// list) have none.
uint16_t result_number(uint32_t number) { return number <= 0xFFFF ? static_cast<uint16_t>(number) : 0; }

// One compare: pairs the records, then reports the findings in master
// order, then the new files in slave order.  Positions are 1-based, 0 for
// none, as record numbers are.
class Comparison {
public:
    Comparison(const FileSpan &master, const FileSpan &slave, int32_t key_fields, const FindingSink &sink,
               const TimeTolerance &tolerance)
        : master_(master), slave_(slave), key_fields_(key_fields), sink_(sink), tolerance_(tolerance) {}

    void run() {
        clear_old_marks(slave_);
        first_.assign(master_.count + 1u, 0);
        partner_.assign(master_.count + 1u, 0);
        pair_exact_matches();
        pair_the_rest();
        for (uint32_t i = 1; i <= master_.count; ++i) report(i);
        report_new();
    }

private:
    FileRecord &master_record(uint32_t i) { return *master_.records[i - 1]; }

    // The exact test unless a tolerance was asked for: the common case
    // costs no more than it did.
    bool same_time(uint32_t a, uint32_t b) const {
        return a == b || ((tolerance_.window != 0 || tolerance_.ignore_dst) && times_equal(a, b, tolerance_));
    }

    bool same_contents(const FileRecord &a, const FileRecord &b) const {
        return same_time(a.mtime, b.mtime) && file_size(a) == file_size(b) && a.crc == b.crc;
    }
    FileRecord &slave_record(uint32_t j) { return *slave_.records[j - 1]; }

    bool key_less(const FileRecord &a, const FileRecord &b) const {
        if (key_fields_ >= 2) return key_before(a, b);
        return std::strncmp(a.szFileName, b.szFileName, sizeof a.szFileName) < 0;
    }

    // The first slave record whose key equals the master record's, as
    // TbSearchRef finds it: by halving in a sorted span, else from the first.
    uint32_t first_of_key(const FileRecord &master) {
        FileRecord *const *begin = slave_.records, *const *end = slave_.records + slave_.count;
        FileRecord *const *found = end;
        if (slave_.sorted) {
            found = begin + lower_bound_from_hint(master);
        } else {
            found = std::find_if(begin, end, [&](const FileRecord *r) { return same_key(*r, master, key_fields_); });
        }
        if (found == end || !same_key(**found, master, key_fields_)) return 0;
        return static_cast<uint32_t>(found - begin) + 1;
    }

    // Master records come in the slave's order too, so each search starts
    // where the one before ended and gallops forward: a few comparisons
    // instead of a whole halving.  Every slave record before the hint sorts
    // before the last master key searched; when this key sorts before that
    // one (an unsorted master) the search starts from the first again.
    uint32_t lower_bound_from_hint(const FileRecord &master) {
        if (last_searched_ && key_less(master, *last_searched_)) hint_ = 0;
        last_searched_ = &master;
        FileRecord *const *records = slave_.records;
        const uint32_t n = slave_.count;
        uint32_t low = hint_, bound = 1;
        while (bound <= n - low && key_less(*records[low + bound - 1], master)) {
            low += bound;
            bound = bound <= n / 2 ? bound * 2 : n;
        }
        const uint32_t high = bound <= n - low ? low + bound : n;
        auto less = [&](const FileRecord *a, const FileRecord *b) { return key_less(*a, *b); };
        hint_ = static_cast<uint32_t>(std::lower_bound(records + low, records + high, &master, less) - records);
        return hint_;
    }

    bool in_run(uint32_t j, const FileRecord &master) {
        return j != 0 && j <= slave_.count && same_key(slave_record(j), master, key_fields_);
    }

    // The first slave record of the run of equal keys that `wanted` accepts
    // and that no master record has taken yet; 0 when there is none.
    template <typename Wanted>
    uint32_t free_in_run(uint32_t i, Wanted wanted) {
        const FileRecord &master = master_record(i);
        for (uint32_t j = first_[i]; in_run(j, master); ++j) {
            const FileRecord &candidate = slave_record(j);
            if (candidate.wCheck == 0 && wanted(master, candidate)) return j;
        }
        return 0;
    }

    void take(uint32_t i, uint32_t j) {
        partner_[i] = j;
        slave_record(j).wCheck = 1;
    }

    // Names that differ only in case share a key: a master file is first
    // paired with a slave file of its key that is exactly like it, so that a
    // tree compared with a copy of itself shows no difference.
    void pair_exact_matches() {
        for (uint32_t i = 1; i <= master_.count; ++i) {
            first_[i] = first_of_key(master_record(i));
            if (first_[i] == 0) continue;
            const uint32_t j =
                free_in_run(i, [this](const FileRecord &a, const FileRecord &b) { return same_contents(a, b); });
            if (j != 0) take(i, j);
        }
    }

    // The others take the free slave files of their key in order; when none
    // is left, the first of the key, as a lone match would.
    void pair_the_rest() {
        for (uint32_t i = 1; i <= master_.count; ++i) {
            if (partner_[i] != 0 || first_[i] == 0) continue;
            const uint32_t j = free_in_run(i, [](const FileRecord &, const FileRecord &) { return true; });
            take(i, j != 0 ? j : first_[i]);
        }
    }

    void add(ResultRecord &result, uint32_t i, uint32_t j) {
        result.wRecMaster = result_number(i);
        result.wRecSlave = result_number(j);
        sink_(result, i, j);
    }

    void report(uint32_t i) {
        const FileRecord &file = master_record(i);
        if (partner_[i] == 0) report_removed(file, i);
        else compare_pair(file, i, slave_record(partner_[i]), partner_[i]);
    }

    // Time, size and CRC of a master file and its partner, each on its own;
    // one result record for all that differ.
    void compare_pair(const FileRecord &master, uint32_t i, const FileRecord &slave, uint32_t j) {
        ResultRecord result = blank_result();
        bool differs = false;
        auto finding = [&](int position, char letter, DifferenceBit bit) {
            mark_result(result, position, letter, bit);
            differs = true;
        };
        const uint32_t master_time = master.mtime, slave_time = slave.mtime;
        const int32_t master_crc = master.crc, slave_crc = slave.crc;
        if (!same_time(master_time, slave_time)) finding(kTimePosition, 'T', kTimeBit);
        if (file_size(master) != file_size(slave)) finding(kSizePosition, 'S', kSizeBit);
        if (master_crc != slave_crc) finding(kCrcPosition, 'C', kCrcBit);
        if (!differs) return;
        name_result(result, master);
        add(result, i, j);
    }

    void report_removed(const FileRecord &master, uint32_t i) {
        ResultRecord result = blank_result();
        name_result(result, master);
        mark_result(result, kPresencePosition, 'R', kRemovedBit);
        add(result, i, 0);
    }

    void report_new() {
        for (uint32_t j = 1; j <= slave_.count; ++j) {
            FileRecord &file = slave_record(j);
            if (file.wCheck != 0) continue;
            ResultRecord result = blank_result();
            name_result(result, file);
            mark_result(result, kPresencePosition, 'N', kNewBit);
            add(result, 0, j);
            file.wCheck = 1;
        }
    }

    const FileSpan &master_, &slave_;
    int32_t key_fields_;
    const FindingSink &sink_;
    const TimeTolerance tolerance_;
    std::vector<uint32_t> first_;    // per master record: the first slave record of its key
    std::vector<uint32_t> partner_;  // per master record: the slave record paired with it
    uint32_t hint_ = 0;                        // where the next search starts
    const FileRecord *last_searched_ = nullptr;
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
                       uint32_t *not_listed, uint32_t *paired, const TimeTolerance &tolerance) {
    if (not_listed) *not_listed = 0;
    if (paired) *paired = 0;
    if (!is_file_table(master) || !is_file_table(slave) || !output) return 0;
    const std::vector<FileRecord *> master_records = table_records(master), slave_records = table_records(slave);
    uint32_t dropped = 0, removed = 0;
    compare_spans(table_span(master, master_records), table_span(slave, slave_records), key_fields,
                 [&](const ResultRecord &result, uint32_t master_position, uint32_t slave_position) {
                     if (master_position != 0 && slave_position == 0) ++removed;
                     if (TbAddRecord(output, &result, sizeof result, TB_ADD_LAST) != TB_OK) ++dropped;
                 },
                 tolerance);
    if (not_listed) *not_listed = dropped;
    if (paired) *paired = static_cast<uint32_t>(master_records.size()) - removed;
    return static_cast<uint16_t>(master_records.size());
}

uint32_t compare_spans(const FileSpan &master, const FileSpan &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance) {
    Comparison(master, slave, key_fields, sink, tolerance).run();
    return master.count;
}

uint16_t run_compare(const CompareRequest &request, uint32_t *not_listed, uint32_t *paired) {
    if (not_listed) *not_listed = 0;
    if (paired) *paired = 0;
    if (request.output.empty() || request.master.empty() || request.slave.empty()) return 0;
    const int32_t cursor = request.cursor;
    const uint16_t m = GetNbRecs(cursor, request.master.c_str());
    const uint16_t s = GetNbRecs(cursor, request.slave.c_str());
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, std::max(m, s), request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    TableInfo *master = GetTableInfo(cursor, request.master.c_str());
    TableInfo *slave = GetTableInfo(cursor, request.slave.c_str());
    if (!output || !master || !slave || m == 0 || s == 0) {
        CloseTable(cursor, output_name);
        return 0;
    }
    return CompareTables(master, slave, output, request.key_fields, not_listed, paired, request.tolerance);
}

std::string not_listed_text(uint32_t not_listed) {
    if (not_listed == 0) return "";
    char text[80];
    std::snprintf(text, sizeof text, "%d results were not listed: the result list is full", static_cast<int>(not_listed));
    return text;
}

}  // namespace compare
