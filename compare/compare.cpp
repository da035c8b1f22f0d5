// The compare of master against slave.
#include "compare/compare.h"

#include "compare/side_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace compare {

namespace {

bool is_file_table(const TableInfo *table) {
    return table && table->recordSize == sizeof(FileRecord);
}

void copy_into(char *field, size_t width, std::string_view text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width));
}

// The two kinds of side a compare reads, by 1-based position: a table's
// records and a file list.
class TableSide {
public:
    explicit TableSide(const FileSpan &span) : span_(span) {}
    uint32_t count() const { return span_.count; }
    bool sorted() const { return span_.sorted; }
    std::string_view name(uint32_t p) const { return field_view(at(p).szFileName, sizeof at(p).szFileName); }
    std::string_view directory(uint32_t p) const { return field_view(at(p).szPath, sizeof at(p).szPath); }
    // A table keeps its names in one case only.
    bool knows_case() const { return false; }
    std::string_view found_name(uint32_t p) const { return name(p); }
    std::string_view found_directory(uint32_t p) const { return directory(p); }
    int directory_order(uint32_t p, const TableSide &other, uint32_t q) const {
        return directory(p).compare(other.directory(q));
    }
    uint32_t mtime(uint32_t p) const { return at(p).mtime; }
    uint64_t file_size(uint32_t p) const { return compare::file_size(at(p)); }
    int32_t crc(uint32_t p) const { return at(p).crc; }
    bool checked(uint32_t p) const { return at(p).wCheck != 0; }
    void check(uint32_t p) { at(p).wCheck = 1; }
    // The marks are written in place, in the record memory the engine hands
    // out (the record layout is the contract with the engine): TbSetField
    // would take the engine's guarded-copy lock for every one of up to
    // three writes per slave file, more than the whole search costs.
    void clear_mark(uint32_t p) { clear_compare_mark(at(p)); }
    void name_result(ResultRecord &result, uint32_t p) const { compare::name_result(result, at(p)); }

private:
    FileRecord &at(uint32_t p) const { return *span_.records[p - 1]; }
    const FileSpan &span_;
};

// Directories are compared by their ranks among the directories of both
// lists: long texts alike in their first parts cost one comparison of two
// numbers.
class ListSide {
public:
    ListSide(FileList &list, const std::vector<uint32_t> &directory_ranks) : list_(list), ranks_(directory_ranks) {}
    uint32_t count() const { return list_.size(); }
    bool sorted() const { return list_.sorted(); }
    std::string_view name(uint32_t p) const { return list_.name(p); }
    std::string_view directory(uint32_t p) const { return list_.directory(p); }
    bool knows_case() const { return list_.keeps_found_case(); }
    std::string_view found_name(uint32_t p) const { return list_.found_name(p); }
    std::string_view found_directory(uint32_t p) const { return list_.found_directory(p); }
    int directory_order(uint32_t p, const ListSide &other, uint32_t q) const {
        const uint32_t a = ranks_[list_.directory_place(p)], b = other.ranks_[other.list_.directory_place(q)];
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    uint32_t mtime(uint32_t p) const { return list_.mtime(p); }
    uint64_t file_size(uint32_t p) const { return list_.file_size(p); }
    int32_t crc(uint32_t p) const { return list_.crc(p); }
    bool checked(uint32_t p) const { return list_.checked(p); }
    void check(uint32_t p) { list_.set_checked(p, true); }
    void clear_mark(uint32_t p) { list_.set_checked(p, false); }
    void name_result(ResultRecord &result, uint32_t p) const { compare::name_result(result, list_, p); }

private:
    FileList &list_;
    const std::vector<uint32_t> &ranks_;
};

// One compare: pairs the records, then reports the findings in master
// order, then the new files in slave order.  Positions are 1-based, 0 for
// none, as record numbers are.
template <typename Side>
class Comparison {
public:
    Comparison(Side master, Side slave, int32_t key_fields, const FindingSink &sink, const TimeTolerance &tolerance,
               CrcGaps *gaps, const NotReadSides &not_read, const PairSink *on_pair = nullptr)
        : master_(master), slave_(slave), key_fields_(key_fields), sink_(sink), tolerance_(tolerance), gaps_(gaps),
          not_read_(not_read), on_pair_(on_pair) {}

    void run() {
        clear_old_marks();
        first_.assign(master_.count() + 1u, 0);
        partner_.assign(master_.count() + 1u, 0);
        pair_exact_matches();
        pair_the_rest();
        for (uint32_t i = 1; i <= master_.count(); ++i) report(i);
        report_new();
    }

private:
    // A compare resets the mark of each slave record it had marked before.
    void clear_old_marks() {
        for (uint32_t j = 1; j <= slave_.count(); ++j)
            if (slave_.checked(j)) slave_.clear_mark(j);
    }

    // <0, 0, >0 as a's key (name, then directory) sorts before, with or after b's.
    int key_order(const Side &a, uint32_t i, const Side &b, uint32_t j) const {
        const int name = a.name(i).compare(b.name(j));
        if (name != 0 || key_fields_ < 2) return name;
        return a.directory_order(i, b, j);
    }
    bool same_key(uint32_t j, uint32_t i) const { return key_order(slave_, j, master_, i) == 0; }
    // The exact test unless a tolerance was asked for: the common case
    // costs no more than it did.
    bool same_time(uint32_t i, uint32_t j) const {
        const uint32_t a = master_.mtime(i), b = slave_.mtime(j);
        return a == b || ((tolerance_.window != 0 || tolerance_.ignore_dst) && times_equal(a, b, tolerance_));
    }
    bool master_crc_known(uint32_t i) const { return crc_known(master_.crc(i), master_.file_size(i)); }
    bool slave_crc_known(uint32_t j) const { return crc_known(slave_.crc(j), slave_.file_size(j)); }
    // Only where both sides hold a CRC.
    bool crcs_differ(uint32_t i, uint32_t j) const {
        return master_.crc(i) != slave_.crc(j) && master_crc_known(i) && slave_crc_known(j);
    }
    bool same_contents(uint32_t i, uint32_t j) const {
        return same_time(i, j) && master_.file_size(i) == slave_.file_size(j) && !crcs_differ(i, j);
    }

    void count_crc_gap(uint32_t i, uint32_t j) {
        if (!gaps_ || (master_.file_size(i) == 0 && slave_.file_size(j) == 0)) return;
        ++gaps_->pairs;
        const bool master_known = master_crc_known(i), slave_known = slave_crc_known(j);
        if (!master_known) ++gaps_->master;
        if (!slave_known) ++gaps_->slave;
        if (!master_known || !slave_known) ++gaps_->unknown;
    }

    // The first slave record whose key equals the master record's, as
    // TbSearchRef finds it: by halving in a sorted span, else from the first.
    uint32_t first_of_key(uint32_t i) {
        const uint32_t n = slave_.count();
        uint32_t found = n + 1;
        if (slave_.sorted()) {
            found = lower_bound_from_hint(i) + 1;
        } else {
            for (uint32_t j = 1; j <= n; ++j)
                if (same_key(j, i)) {
                    found = j;
                    break;
                }
        }
        if (found > n || !same_key(found, i)) return 0;
        return found;
    }

    // Between the 0-based slave places `low` and `high`, the first whose
    // record does not sort before the master record's.
    uint32_t lower_bound(uint32_t low, uint32_t high, uint32_t i) const {
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (key_order(slave_, middle + 1, master_, i) < 0) low = middle + 1;
            else high = middle;
        }
        return low;
    }

    // Master records come in the slave's order too, so each search starts
    // where the one before ended and gallops forward: a few comparisons
    // instead of a whole halving.  Every slave record before the hint sorts
    // before the last master key searched; when this key sorts before that
    // one (an unsorted master) the search starts from the first again.
    uint32_t lower_bound_from_hint(uint32_t i) {
        if (last_searched_ != 0 && key_order(master_, i, master_, last_searched_) < 0) hint_ = 0;
        last_searched_ = i;
        const uint32_t n = slave_.count();
        uint32_t low = hint_, bound = 1;
        while (bound <= n - low && key_order(slave_, low + bound, master_, i) < 0) {
            low += bound;
            bound = bound <= n / 2 ? bound * 2 : n;
        }
        const uint32_t high = bound <= n - low ? low + bound : n;
        hint_ = lower_bound(low, high, i);
        return hint_;
    }

    bool in_run(uint32_t j, uint32_t i) const { return j != 0 && j <= slave_.count() && same_key(j, i); }

    // The first slave record of the run of equal keys that `wanted` accepts
    // and that no master record has taken yet; 0 when there is none.
    template <typename Wanted>
    uint32_t free_in_run(uint32_t i, Wanted wanted) {
        for (uint32_t j = first_[i]; in_run(j, i); ++j)
            if (!slave_.checked(j) && wanted(i, j)) return j;
        return 0;
    }

    void take(uint32_t i, uint32_t j) {
        partner_[i] = j;
        slave_.check(j);
    }

    bool same_found_name(uint32_t i, uint32_t j) const {
        return master_.found_name(i) == slave_.found_name(j) && master_.found_directory(i) == slave_.found_directory(j);
    }

    // Names that differ only in case share a key: a master file is first
    // paired with the slave file of its key that has its name as found
    // (where both sides know it), then with one that is exactly like it, so
    // that a tree compared with a copy of itself shows no difference and a
    // file pairs with the file of its own name.
    void pair_exact_matches() {
        for (uint32_t i = 1; i <= master_.count(); ++i) first_[i] = first_of_key(i);
        pair_where([this](uint32_t m, uint32_t s) { return same_found_name(m, s) && same_contents(m, s); });
        pair_where([this](uint32_t m, uint32_t s) { return same_found_name(m, s); });
        pair_where([this](uint32_t m, uint32_t s) { return same_contents(m, s); });
    }

    // Each master file still alone takes the first free slave file of its
    // key that `wanted` accepts.
    template <typename Wanted>
    void pair_where(Wanted wanted) {
        for (uint32_t i = 1; i <= master_.count(); ++i) {
            if (partner_[i] != 0 || first_[i] == 0) continue;
            const uint32_t j = free_in_run(i, wanted);
            if (j != 0) take(i, j);
        }
    }

    // The others take the free slave files of their key in order; when none
    // is left, the first of the key, as a lone match would.
    void pair_the_rest() {
        for (uint32_t i = 1; i <= master_.count(); ++i) {
            if (partner_[i] != 0 || first_[i] == 0) continue;
            const uint32_t j = free_in_run(i, [](uint32_t, uint32_t) { return true; });
            take(i, j != 0 ? j : first_[i]);
        }
    }

    void add(ResultRecord &result, uint32_t i, uint32_t j) {
        set_result_files(result, i, j);
        sink_(result, i, j);
    }

    void report(uint32_t i) {
        if (partner_[i] == 0) {
            report_removed(i);
            return;
        }
        if (on_pair_) (*on_pair_)(i, partner_[i]);
        compare_pair(i, partner_[i]);
    }

    // Time, size and CRC of a master file and its partner, each on its own;
    // one result record for all that differ.
    void compare_pair(uint32_t i, uint32_t j) {
        ResultRecord result = blank_result();
        bool differs = false;
        auto finding = [&](int position, char letter, DifferenceBit bit) {
            mark_result(result, position, letter, bit);
            differs = true;
        };
        if (!same_time(i, j)) finding(kTimePosition, 'T', kTimeBit);
        if (master_.file_size(i) != slave_.file_size(j)) finding(kSizePosition, 'S', kSizeBit);
        count_crc_gap(i, j);
        if (crcs_differ(i, j)) finding(kCrcPosition, 'C', kCrcBit);
        if (!differs) return;
        // Named as found on disk where only the slave knows that.
        if (master_.knows_case() || !slave_.knows_case()) master_.name_result(result, i);
        else slave_.name_result(result, j);
        add(result, i, j);
    }

    // A file without a partner where the other side could not read is not
    // known to be missing there.
    static bool unseen(const NotRead *not_read, const Side &side, uint32_t p) {
        return not_read && not_read->covers(side.directory(p), side.name(p));
    }

    void report_removed(uint32_t i) {
        if (unseen(not_read_.slave, master_, i)) return;
        ResultRecord result = blank_result();
        master_.name_result(result, i);
        mark_result(result, kPresencePosition, 'R', kRemovedBit);
        add(result, i, 0);
    }

    void report_new() {
        for (uint32_t j = 1; j <= slave_.count(); ++j) {
            if (slave_.checked(j)) continue;
            if (unseen(not_read_.master, slave_, j)) {
                slave_.check(j);
                continue;
            }
            ResultRecord result = blank_result();
            slave_.name_result(result, j);
            mark_result(result, kPresencePosition, 'N', kNewBit);
            add(result, 0, j);
            slave_.check(j);
        }
    }

    Side master_, slave_;
    int32_t key_fields_;
    const FindingSink &sink_;
    const TimeTolerance tolerance_;
    CrcGaps *gaps_;
    const NotReadSides not_read_;
    const PairSink *on_pair_;
    std::vector<uint32_t> first_;    // per master record: the first slave record of its key
    std::vector<uint32_t> partner_;  // per master record: the slave record paired with it
    uint32_t hint_ = 0;              // where the next search starts (0-based)
    uint32_t last_searched_ = 0;     // the master record searched last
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

void name_result(ResultRecord &result, const FileList &list, uint32_t position) {
    copy_into(result.szFileName, sizeof result.szFileName, list.found_name(position));
    copy_into(result.szPath, sizeof result.szPath, list.found_directory(position));
}

uint16_t CompareTables(TableInfo *master, TableInfo *slave, TableInfo *output, int32_t key_fields,
                       uint32_t *not_listed, uint32_t *paired, const TimeTolerance &tolerance, CrcGaps *gaps,
                       const NotReadSides &not_read) {
    if (not_listed) *not_listed = 0;
    if (paired) *paired = 0;
    if (!is_file_table(master) || !is_file_table(slave) || !output) return 0;
    const std::vector<FileRecord *> master_records = table_records(master), slave_records = table_records(slave);
    uint32_t removed = 0;
    ResultAdder results(output);
    compare_spans(table_span(master, master_records), table_span(slave, slave_records), key_fields,
                 [&](const ResultRecord &result, uint32_t master_position, uint32_t slave_position) {
                     if (master_position != 0 && slave_position == 0) ++removed;
                     results.add(result, master_position, slave_position);
                 },
                 tolerance, gaps, not_read);
    if (not_listed) *not_listed = results.not_listed();
    if (paired) *paired = static_cast<uint32_t>(master_records.size()) - removed;
    return static_cast<uint16_t>(master_records.size());
}

uint32_t compare_spans(const FileSpan &master, const FileSpan &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance, CrcGaps *gaps, const NotReadSides &not_read) {
    Comparison<TableSide>(TableSide(master), TableSide(slave), key_fields, sink, tolerance, gaps, not_read).run();
    return master.count;
}

namespace {

uint32_t compare_list_sides(FileList &master, FileList &slave, int32_t key_fields, const FindingSink &sink,
                            const TimeTolerance &tolerance, CrcGaps *gaps, const NotReadSides &not_read,
                            const PairSink *on_pair) {
    std::vector<uint32_t> master_ranks, slave_ranks;
    rank_directories(master, slave, master_ranks, slave_ranks);
    Comparison<ListSide>(ListSide(master, master_ranks), ListSide(slave, slave_ranks), key_fields, sink, tolerance,
                         gaps, not_read, on_pair)
        .run();
    return master.size();
}

}  // namespace

uint32_t compare_lists(FileList &master, FileList &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance, CrcGaps *gaps, const NotReadSides &not_read) {
    return compare_list_sides(master, slave, key_fields, sink, tolerance, gaps, not_read, nullptr);
}

uint32_t compare_lists(FileList &master, FileList &slave, int32_t key_fields, const FindingSink &sink,
                       const TimeTolerance &tolerance, CrcGaps *gaps, const NotReadSides &not_read,
                       const PairSink &on_pair) {
    return compare_list_sides(master, slave, key_fields, sink, tolerance, gaps, not_read, &on_pair);
}

namespace {

// A side beyond the table limit is a file list: the other side is then read
// into a list too (a table's at most 65,535 records), and the compare runs
// over the two lists.  A table side gets its marks back as the compare of
// the table would have set them.
uint32_t compare_as_lists(const SideFiles &master, const SideFiles &slave, TableInfo *output,
                          const CompareRequest &request, uint32_t *not_listed, uint32_t *paired, CrcGaps *gaps) {
    FileList master_copy, slave_copy;
    if (!master.list) table_into_list(master.table, master_copy);
    if (!slave.list) table_into_list(slave.table, slave_copy);
    FileList &master_list = master.list ? *master.list : master_copy;
    FileList &slave_list = slave.list ? *slave.list : slave_copy;
    uint32_t removed = 0;
    ResultAdder results(output);
    compare_lists(master_list, slave_list, request.key_fields,
                  [&](const ResultRecord &result, uint32_t master_position, uint32_t slave_position) {
                      if (master_position != 0 && slave_position == 0) ++removed;
                      results.add(result, master_position, slave_position);
                  },
                  request.tolerance, gaps, request.not_read);
    if (!slave.list) marks_into_table(slave_list, slave.table);
    if (not_listed) *not_listed = results.not_listed();
    if (paired) *paired = master_list.size() - removed;
    return master_list.size();
}

}  // namespace

uint32_t run_compare(const CompareRequest &request, uint32_t *not_listed, uint32_t *paired, CrcGaps *gaps) {
    if (not_listed) *not_listed = 0;
    if (paired) *paired = 0;
    if (request.output.empty() || request.master.empty() || request.slave.empty()) return 0;
    const int32_t cursor = request.cursor;
    const SideFiles master = side_files(cursor, request.master, request.master_list);
    const SideFiles slave = side_files(cursor, request.slave, request.slave_list);
    const uint32_t m = master.count(), s = slave.count();
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, result_room(std::max(m, s)), request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    if (!output || m == 0 || s == 0) {
        CloseTable(cursor, output_name);
        return 0;
    }
    if (master.list || slave.list) return compare_as_lists(master, slave, output, request, not_listed, paired, gaps);
    return CompareTables(master.table, slave.table, output, request.key_fields, not_listed, paired, request.tolerance,
                         gaps, request.not_read);
}

bool crc_known(int32_t crc, uint64_t size) { return crc != 0 || size == 0; }

namespace {

std::string side_gap_text(uint32_t gaps, uint32_t pairs, const char *side) {
    if (gaps == 0) return "";
    if (gaps == pairs) return std::string("the ") + side + " side holds no CRCs (scanned or saved without them)";
    return std::to_string(gaps) + (gaps == 1 ? " CRC of the " : " CRCs of the ") + side + " side " +
           (gaps == 1 ? "is" : "are") + " 0 (not read: the file could not be read, or holds nothing but zero bytes)";
}

}  // namespace

std::string crc_gap_text(const CrcGaps &gaps) {
    if (gaps.unknown == 0) return "";
    std::string text = std::to_string(gaps.unknown) +
                       (gaps.unknown == 1 ? " pair of files was" : " pairs of files were") +
                       " not compared by content: ";
    const std::string master = side_gap_text(gaps.master, gaps.pairs, "master"),
                      slave = side_gap_text(gaps.slave, gaps.pairs, "slave");
    // The side that holds no CRC at all comes first: it is the likelier cause.
    const bool slave_first = gaps.slave == gaps.pairs && gaps.master != gaps.pairs;
    const std::string &first = slave_first || master.empty() ? slave : master;
    const std::string &second = &first == &slave ? master : slave;
    text += first;
    if (!second.empty()) text += "; " + second;
    return text;
}

std::string not_listed_text(uint32_t not_listed) {
    if (not_listed == 0) return "";
    char text[80];
    std::snprintf(text, sizeof text, "%d results were not listed: the result list is full", static_cast<int>(not_listed));
    return text;
}

}  // namespace compare
