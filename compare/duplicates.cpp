// The duplicate searches: over neighbours of the sorted master table (the
// dialog's), and over every group of equal names (the command line's).
#include "compare/duplicates.h"

#include "compare/compare.h"
#include "compare/name_groups.h"
#include "compare/side_files.h"

#include <algorithm>
#include <vector>

namespace compare {

namespace {

// The two kinds of master side the neighbour search reads: a table's
// records and a file list, by 1-based position.
struct TableNames {
    // Offers the same three calls as ListNames, so that one search template serves both kinds of
    // side.
    TableInfo *table;
    std::string_view name(uint32_t p) const {
        const FileRecord &record = *file_record_at(table, static_cast<uint16_t>(p));
        return field_view(record.szFileName, sizeof record.szFileName);
    }
    int32_t crc(uint32_t p) const { return file_record_at(table, static_cast<uint16_t>(p))->crc; }
    void name_result(ResultRecord &result, uint32_t p) const {
        // The namespace must be spelled out, since the member of the same name hides the free
        // function.
        compare::name_result(result, *file_record_at(table, static_cast<uint16_t>(p)));
    }
};

struct ListNames {
    // Held by reference, so the list must outlive this object.
    const FileList &list;
    std::string_view name(uint32_t p) const { return list.name(p); }
    int32_t crc(uint32_t p) const { return list.crc(p); }
    void name_result(ResultRecord &result, uint32_t p) const { compare::name_result(result, list, p); }
};

// Marks the files of one group that have a partner of the same CRC.
template <typename Names>
void mark_same_crcs(const Names &names, uint32_t *members, uint32_t count, std::vector<bool> &marked) {
    auto crc_of = [&](uint32_t p) { return static_cast<uint32_t>(names.crc(p)); };
    std::sort(members, members + count, [&](uint32_t a, uint32_t b) { return crc_of(a) < crc_of(b); });
    for (uint32_t k = 0; k < count; ++k) {
        const bool before = k > 0 && crc_of(members[k - 1]) == crc_of(members[k]);
        const bool after = k + 1 < count && crc_of(members[k + 1]) == crc_of(members[k]);
        if (before || after) marked[members[k]] = true;
    }
}

// Per position (1-based, 0 unused), the group of its name (names equal
// without case), in `group`; answers each group's number of files.  The
// names are grouped by hashing, not sorted: a million names sort in several
// times a compare's time.  A list sorted on names hands the same name on in
// runs, which are looked up once.
template <typename Names>
std::vector<uint32_t> name_groups(const Names &names, uint32_t count, std::vector<uint32_t> &group) {
    NameGroups groups([&](uint32_t position) { return names.name(position); });
    group.assign(size_t{count} + 1, 0);
    std::vector<uint32_t> sizes;
    for (uint32_t p = 1; p <= count; ++p) {
        const std::string_view name = names.name(p);
        group[p] = p > 1 && name == names.name(p - 1) ? group[p - 1] : groups.group_of(name, p);
        if (group[p] >= sizes.size()) sizes.push_back(0);
        ++sizes[group[p]];
    }
    return sizes;
}

// Per position (1-based, 0 unused), whether another file has its name (and
// with crc_wanted its CRC too), wherever the two stand.
template <typename Names>
std::vector<bool> grouped_duplicates(const Names &names, uint32_t count, bool crc_wanted) {
    std::vector<uint32_t> group;
    std::vector<uint32_t> sizes = name_groups(names, count, group);
    std::vector<bool> marked(size_t{count} + 1, false);
    if (!crc_wanted) {
        for (uint32_t p = 1; p <= count; ++p) marked[p] = sizes[group[p]] > 1;
        return marked;
    }
    // The files of repeated names by group (a counting sort: `sizes` turns
    // into where each group starts, and then where it ends), then each group
    // by CRC.
    constexpr uint32_t kAlone = 0xFFFFFFFFu;
    uint32_t total = 0;
    for (uint32_t &size : sizes) {
        const uint32_t start = total;
        total += size > 1 ? size : 0;
        size = size > 1 ? start : kAlone;
    }
    std::vector<uint32_t> by_group(total);
    for (uint32_t p = 1; p <= count; ++p)
        if (sizes[group[p]] != kAlone) by_group[sizes[group[p]]++] = p;
    group = std::vector<uint32_t>();
    uint32_t start = 0;
    for (uint32_t end : sizes) {
        if (end == kAlone) continue;
        mark_same_crcs(names, by_group.data() + start, end - start, marked);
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
    // Positions start at 1, so 0 can never equal i. For names A, A, A, B the first pass adds 1 and
    // 2, the second only 3 because 2 was just added, and the third resets this to 0.
    uint32_t last_added = 0;  // none
    for (uint32_t i = 1; i < count; ++i) {
        // Only direct neighbours are compared. Three equal names with CRCs 5, 9, 5 give nothing
        // here when CRCs are wanted, while mark_group would pair the first and third.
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

// Finds duplicates only where the master's order puts equal names next to each other. As with the
// group search, the answer is the number of records examined.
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

// Returns the number of master files the search covered, and 0 when no search ran; the hits
// themselves are found only in the output table.
uint32_t run_duplicate_search(const DuplicateRequest &request, uint32_t *not_listed) {
    if (not_listed) *not_listed = 0;
    if (request.output.empty() || request.master.empty()) return 0;
    const int32_t cursor = request.cursor;
    const SideFiles master = side_files(cursor, request.master, request.master_list);
    const uint32_t m = master.count();
    const char *output_name = request.output.c_str();
    // Results of an earlier search must go before the table is defined again with room for this
    // master.
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, result_room(m), request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    if (!output || m == 0) {
        // With an empty master the table just defined is closed again, so no empty result table is
        // left behind.
        CloseTable(cursor, output_name);
        return 0;
    }
    if (request.every_group) return FindDuplicateGroups(master.table, output, request.crc_wanted);
    ResultAdder results(output);
    // A file list takes precedence over the table; its positions are not bound to the table's
    // 16-bit record numbers.
    if (master.list) neighbour_duplicates(ListNames{*master.list}, m, request.crc_wanted, results);
    else neighbour_duplicates(TableNames{master.table}, m, request.crc_wanted, results);
    if (not_listed) *not_listed = results.not_listed();
    return m;
}

}  // namespace compare
