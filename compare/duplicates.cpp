// The duplicate searches: over neighbours of the sorted master table (the
// dialog's), and over every group of equal names (the command line's).
#include "compare/duplicates.h"

#include "compare/compare.h"
#include "compare/side_files.h"

#include <algorithm>
#include <vector>

namespace compare {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compared without regard to case.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (fold(a[k]) != fold(b[k])) return false;
    return true;
}

// Names ordered without regard to case.
bool name_before(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t k = 0; k < common; ++k) {
        const char x = fold(a[k]), y = fold(b[k]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

// The two kinds of master side the neighbour search reads: a table's
// records and a file list, by 1-based position.
struct TableNames {
    TableInfo *table;
    std::string_view name(uint32_t p) const {
        const FileRecord &record = *file_record_at(table, static_cast<uint16_t>(p));
        return field_view(record.szFileName, sizeof record.szFileName);
    }
    int32_t crc(uint32_t p) const { return file_record_at(table, static_cast<uint16_t>(p))->crc; }
    void name_result(ResultRecord &result, uint32_t p) const {
        compare::name_result(result, *file_record_at(table, static_cast<uint16_t>(p)));
    }
};

struct ListNames {
    const FileList &list;
    std::string_view name(uint32_t p) const { return list.name(p); }
    int32_t crc(uint32_t p) const { return list.crc(p); }
    void name_result(ResultRecord &result, uint32_t p) const { compare::name_result(result, list, p); }
};

// Marks the files of one run of equal names that have a partner: all of
// them, or with CRCs those whose CRC occurs twice in the run.  `by_crc` is
// the caller's, so that a million runs do not each allocate.
template <typename Names>
void mark_run(const Names &names, const uint32_t *run, size_t length, bool crc_wanted, std::vector<uint32_t> &by_crc,
              std::vector<bool> &marked) {
    if (length < 2) return;
    if (!crc_wanted) {
        for (size_t k = 0; k < length; ++k) marked[run[k]] = true;
        return;
    }
    by_crc.assign(run, run + length);
    auto crc_of = [&](uint32_t p) { return static_cast<uint32_t>(names.crc(p)); };
    std::sort(by_crc.begin(), by_crc.end(), [&](uint32_t a, uint32_t b) { return crc_of(a) < crc_of(b); });
    for (size_t k = 0; k < length; ++k) {
        const bool before = k > 0 && crc_of(by_crc[k - 1]) == crc_of(by_crc[k]);
        const bool after = k + 1 < length && crc_of(by_crc[k + 1]) == crc_of(by_crc[k]);
        if (before || after) marked[by_crc[k]] = true;
    }
}

// Per position (1-based, 0 unused), whether another file has its name (and
// with crc_wanted its CRC too), wherever the two stand.
template <typename Names>
std::vector<bool> grouped_duplicates(const Names &names, uint32_t count, bool crc_wanted) {
    std::vector<uint32_t> by_name(count);
    for (uint32_t n = 0; n < count; ++n) by_name[n] = n + 1;
    std::sort(by_name.begin(), by_name.end(),
              [&](uint32_t a, uint32_t b) { return name_before(names.name(a), names.name(b)); });
    std::vector<bool> marked(size_t{count} + 1, false);
    std::vector<uint32_t> by_crc;
    for (size_t start = 0; start < by_name.size();) {
        size_t end = start + 1;
        const std::string_view name = names.name(by_name[start]);
        while (end < by_name.size() && same_name(name, names.name(by_name[end]))) ++end;
        mark_run(names, by_name.data() + start, end - start, crc_wanted, by_crc, marked);
        start = end;
    }
    return marked;
}

template <typename Names>
void add_duplicate(const Names &names, uint32_t p, ResultAdder &results) {
    ResultRecord result = blank_result();
    names.name_result(result, p);
    mark_result(result, kDuplicatePosition, 'D', kDuplicateBit);
    results.add(result, p, 0);
}

// Each file whose name (and with crc_wanted its CRC) equals that of a
// neighbour in the side's order, once, in that order.
template <typename Names>
void neighbour_duplicates(const Names &names, uint32_t count, bool crc_wanted, ResultAdder &results) {
    uint32_t last_added = 0;  // none
    for (uint32_t i = 1; i < count; ++i) {
        if (!same_name(names.name(i), names.name(i + 1)) || (crc_wanted && names.crc(i) != names.crc(i + 1))) {
            last_added = 0;
            continue;
        }
        if (last_added != i) add_duplicate(names, i, results);
        add_duplicate(names, i + 1, results);
        last_added = i + 1;
    }
}

}  // namespace

uint16_t FindDuplicates(TableInfo *master, TableInfo *output, bool crc_wanted) {
    if (!master || master->recordSize != sizeof(FileRecord) || !output) return 0;
    const uint16_t count = TbGetNbRecs(master);
    ResultAdder results(output);
    neighbour_duplicates(TableNames{master}, count, crc_wanted, results);
    return count;
}

uint16_t FindDuplicateGroups(TableInfo *master, TableInfo *output, bool crc_wanted) {
    if (!master || master->recordSize != sizeof(FileRecord) || !output) return 0;
    const uint16_t count = TbGetNbRecs(master);
    const TableNames names{master};
    const std::vector<bool> marked = grouped_duplicates(names, count, crc_wanted);
    for (uint32_t p = 1; p <= count; ++p) {
        if (!marked[p]) continue;
        ResultRecord result = duplicate_result(*file_record_at(master, static_cast<uint16_t>(p)));
        result.wRecMaster = static_cast<uint16_t>(p);
        TbAddRecord(output, &result, sizeof result, TB_ADD_LAST);
    }
    return count;
}

void each_duplicate(const FileList &list, bool crc_wanted, const std::function<void(uint32_t)> &found) {
    const std::vector<bool> marked = grouped_duplicates(ListNames{list}, list.size(), crc_wanted);
    for (uint32_t p = 1; p <= list.size(); ++p)
        if (marked[p]) found(p);
}

ResultRecord duplicate_result(const FileRecord &file) {
    ResultRecord result = blank_result();
    name_result(result, file);
    mark_result(result, kDuplicatePosition, 'D', kDuplicateBit);
    return result;
}

uint32_t run_duplicate_search(const DuplicateRequest &request, uint32_t *not_listed) {
    if (not_listed) *not_listed = 0;
    if (request.output.empty() || request.master.empty()) return 0;
    const int32_t cursor = request.cursor;
    const SideFiles master = side_files(cursor, request.master, request.master_list);
    const uint32_t m = master.count();
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, result_room(m), request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    if (!output || m == 0) {
        CloseTable(cursor, output_name);
        return 0;
    }
    if (request.every_group) return FindDuplicateGroups(master.table, output, request.crc_wanted);
    ResultAdder results(output);
    if (master.list) neighbour_duplicates(ListNames{*master.list}, m, request.crc_wanted, results);
    else neighbour_duplicates(TableNames{master.table}, m, request.crc_wanted, results);
    if (not_listed) *not_listed = results.not_listed();
    return m;
}

}  // namespace compare
