// The duplicate searches: over neighbours of the sorted master table (the
// dialog's), and over every group of equal names (the command line's).
#include "compare/duplicates.h"

#include "compare/compare.h"

#include <algorithm>
#include <vector>

namespace compare {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compared without regard to case, within the field's width.
bool same_name(const FileRecord &a, const FileRecord &b) {
    for (size_t k = 0; k < sizeof a.szFileName; ++k) {
        if (fold(a.szFileName[k]) != fold(b.szFileName[k])) return false;
        if (a.szFileName[k] == '\0') return true;
    }
    return true;
}

void add_duplicate(TableInfo *output, const FileRecord &file, uint16_t recno) {
    ResultRecord result = blank_result();
    name_result(result, file);
    mark_result(result, kDuplicatePosition, 'D', kDuplicateBit);
    result.wRecMaster = recno;
    TbAddRecord(output, &result, sizeof result, TB_ADD_LAST);
}

// Names ordered without regard to case, within the field's width.
bool name_before(const FileRecord &a, const FileRecord &b) {
    for (size_t k = 0; k < sizeof a.szFileName; ++k) {
        const char x = fold(a.szFileName[k]), y = fold(b.szFileName[k]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        if (x == '\0') return false;
    }
    return false;
}

// Marks the records of one run of equal names that have a partner: all of
// them, or with CRCs those whose CRC occurs twice in the run.
void mark_group(const std::vector<const FileRecord *> &records, const std::vector<uint32_t> &run, bool crc_wanted,
                std::vector<bool> &marked) {
    if (run.size() < 2) return;
    if (!crc_wanted) {
        for (uint32_t n : run) marked[n] = true;
        return;
    }
    std::vector<uint32_t> by_crc = run;
    auto crc_of = [&](uint32_t n) { return static_cast<uint32_t>(records[n]->crc); };
    std::stable_sort(by_crc.begin(), by_crc.end(), [&](uint32_t a, uint32_t b) { return crc_of(a) < crc_of(b); });
    for (size_t k = 0; k < by_crc.size(); ++k) {
        const bool before = k > 0 && crc_of(by_crc[k - 1]) == crc_of(by_crc[k]);
        const bool after = k + 1 < by_crc.size() && crc_of(by_crc[k + 1]) == crc_of(by_crc[k]);
        if (before || after) marked[by_crc[k]] = true;
    }
}

}  // namespace

uint16_t FindDuplicateGroups(TableInfo *master, TableInfo *output, bool crc_wanted) {
    if (!master || master->recordSize != sizeof(FileRecord) || !output) return 0;
    const uint16_t count = TbGetNbRecs(master);
    std::vector<const FileRecord *> records;
    for (uint32_t i = 1; i <= count; ++i) records.push_back(file_record_at(master, static_cast<uint16_t>(i)));
    std::vector<uint32_t> by_name(records.size());
    for (uint32_t n = 0; n < by_name.size(); ++n) by_name[n] = n;
    std::stable_sort(by_name.begin(), by_name.end(),
                     [&](uint32_t a, uint32_t b) { return name_before(*records[a], *records[b]); });
    std::vector<bool> marked(records.size(), false);
    for (size_t start = 0; start < by_name.size();) {
        size_t end = start + 1;
        while (end < by_name.size() && same_name(*records[by_name[start]], *records[by_name[end]])) ++end;
        mark_group(records, std::vector<uint32_t>(by_name.begin() + start, by_name.begin() + end), crc_wanted, marked);
        start = end;
    }
    for (uint32_t n = 0; n < records.size(); ++n)
        if (marked[n]) add_duplicate(output, *records[n], static_cast<uint16_t>(n + 1));
    return count;
}

uint16_t FindDuplicates(TableInfo *master, TableInfo *output, bool crc_wanted) {
    if (!master || master->recordSize != sizeof(FileRecord) || !output) return 0;
    const uint16_t count = TbGetNbRecs(master);
    if (count <= 1) return count;
    uint32_t last_added = 0;  // none
    for (uint32_t i = 1; i < count; ++i) {
        const FileRecord &first = *file_record_at(master, static_cast<uint16_t>(i));
        const FileRecord &second = *file_record_at(master, static_cast<uint16_t>(i + 1));
        const int32_t first_crc = first.crc, second_crc = second.crc;
        if (!same_name(first, second) || (crc_wanted && first_crc != second_crc)) {
            last_added = 0;
            continue;
        }
        if (last_added != i) add_duplicate(output, first, static_cast<uint16_t>(i));
        add_duplicate(output, second, static_cast<uint16_t>(i + 1));
        last_added = i + 1;
    }
    return count;
}

uint16_t run_duplicate_search(const DuplicateRequest &request) {
    if (request.output.empty() || request.master.empty()) return 0;
    const int32_t cursor = request.cursor;
    const uint16_t m = GetNbRecs(cursor, request.master.c_str());
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, m, request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    TableInfo *master = GetTableInfo(cursor, request.master.c_str());
    if (!output || !master || m == 0) {
        CloseTable(cursor, output_name);
        return 0;
    }
    return request.every_group ? FindDuplicateGroups(master, output, request.crc_wanted)
                               : FindDuplicates(master, output, request.crc_wanted);
}

}  // namespace compare
