// The file usage search over the master list.
//
// Reference times are taken as the user reads a clock: the entered local
// date and time with the daylight-saving state the time zone has at that
// moment.  (Taking summer time as always in force would put every reference
// an hour early on dates without summer time, so that "At Date" would take
// the last hour of the day before and miss the last hour of the day itself.)
#include "compare/date_search.h"

#include "compare/record_text.h"
#include "compare/side_files.h"
#include "compare/table_names.h"
#include "platform/platform.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace compare {

namespace {

constexpr const char *kMaster = kMasterTable;
constexpr const char *kOutput = kOutputTable;
constexpr const char *kDisplayed = kDisplayedTable;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::tm broken_down(int day, int month, int year, int hour, int minute, int dst) {
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 0;
    t.tm_isdst = dst;
    return t;
}

bool local_day_of(uint32_t stamp, std::tm *out) { return platform::local_time(stamp, out); }

bool same_local_day(uint32_t a, uint32_t b) {
    std::tm ta{}, tb{};
    if (!local_day_of(a, &ta) || !local_day_of(b, &tb)) return false;
    return ta.tm_year == tb.tm_year && ta.tm_mon == tb.tm_mon && ta.tm_mday == tb.tm_mday;
}

// The time stamp the search tests, or false when the record does not take
// part: with "Modif.=Last Access" only files last accessed on the local
// calendar day they were last modified, and then their modification time.
bool stamp_of(const FileRecord &record, StampKind kind, uint32_t *stamp) {
    const uint32_t accessed = record.atime, modified = record.mtime, created = record.ctime;
    switch (kind) {
    case StampKind::Created: *stamp = created; return true;
    case StampKind::Accessed: *stamp = accessed; return true;
    case StampKind::Modified: *stamp = modified; return true;
    case StampKind::ModifiedSameDayAsAccess:
        if (!same_local_day(accessed, modified)) return false;
        *stamp = modified;
        return true;
    }
    return false;
}

// The marker a hit carries in szDiff.
const char *mode_marker(int mode) {
    switch (mode) {
    case kAfterDate: return "After-";
    case kAtDate: return "At----";
    case kBeforeDate: return "Before";
    default: return "";
    }
}

}  // namespace

// "After date" and "Before date" test one moment (with "Accessed", 00:00,
// the time fields ignored); "At Date" a day from its 00:00 to the next
// day's 00:00, both ends included.  When a conversion failed nothing
// matches.
DateMatch::DateMatch(const EnteredDate &d, StampKind kind, int mode) : kind_(kind), mode_(mode) {
    if (mode == kAtDate) {
        usable_ = local_seconds(d.day, d.month, d.year, 0, 0, &day_start_) &&
                  local_seconds(d.day, d.month, d.year, 24, 0, &day_end_);
        return;
    }
    const bool at_midnight = kind == StampKind::Accessed;
    usable_ = local_seconds(d.day, d.month, d.year, at_midnight ? 0 : d.hour, at_midnight ? 0 : d.minute, &moment_);
}

bool DateMatch::matches(const FileRecord &file) const {
    uint32_t stamp = 0;
    if (!usable_ || !stamp_of(file, kind_, &stamp)) return false;
    switch (mode_) {
    case kAfterDate: return stamp > moment_;
    case kBeforeDate: return stamp < moment_;
    case kAtDate: return day_start_ <= stamp && stamp <= day_end_;
    default: return false;
    }
}

ResultRecord DateMatch::hit(const FileRecord &file) const {
    ResultRecord hit{};
    std::memcpy(hit.szFileName, file.szFileName, sizeof hit.szFileName);
    std::memcpy(hit.szPath, file.szPath, sizeof hit.szPath);
    hit.wDifference = kDateSearchDifference;
    std::snprintf(hit.szDiff, sizeof hit.szDiff, "%s", mode_marker(mode_));
    return hit;
}

int field_number(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    size_t first_digit = i;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return 0;
    }
    if (i == first_digit) return 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    return i == text.size() ? static_cast<int>(value) : 0;
}

bool local_seconds(int day, int month, int year, int hour, int minute, int64_t *seconds) {
    std::tm t = broken_down(day, month, year, hour, minute, -1);
    return platform::local_seconds(&t, seconds);
}

CheckedDate check_date(int day, int month, int year) {
    std::tm t = broken_down(day, month, year, 0, 0, 0);
    int64_t converted = 0;
    CheckedDate checked;
    checked.valid = platform::local_seconds(&t, &converted) && converted > 0;
    checked.day = t.tm_mday;
    checked.month = t.tm_mon + 1;
    checked.year = t.tm_year + 1900;
    // A date the calendar has comes back from the normalisation unchanged.
    checked.exists = checked.day == day && checked.month == month && checked.year == year;
    checked.valid = checked.exists && converted != static_cast<std::time_t>(-1) && converted > 0;
    return checked;
}

DateSearchOutcome search_dates(int32_t cursor, const EnteredDate &date, StampKind kind, int mode, uint16_t growth,
                               FileList *master_list) {
    DateSearchOutcome outcome;
    const SideFiles master = side_files(cursor, kMaster, master_list);
    const uint32_t n = master.count();
    CloseTable(cursor, kOutput);
    define_result_table(cursor, kOutput, result_room(n), growth);
    TableInfo *output = GetTableInfo(cursor, kOutput);
    if (n == 0) {
        CloseTable(cursor, kOutput);  // no search ran: no result table
        outcome.master_empty = true;
        return outcome;
    }
    const DateMatch match(date, kind, mode);
    ResultAdder hits(output);
    FileRecord record;
    for (uint32_t position = 1; position <= n && master.file_at(position, record); ++position) {
        ++outcome.searched;
        if (match.matches(record)) hits.add(match.hit(record), position, 0);
    }
    outcome.hits = hits.added();
    outcome.not_listed = hits.not_listed();
    return outcome;
}

UsageList fill_usage_list(int32_t cursor, uint16_t growth) {
    UsageList list;
    CloseTable(cursor, kDisplayed);
    define_result_table(cursor, kDisplayed, GetNbRecs(cursor, kOutput), growth);
    TableInfo *output = GetTableInfo(cursor, kOutput);
    TableInfo *displayed = GetTableInfo(cursor, kDisplayed);
    if (!output) {
        list.lines.push_back(" Was not processed yet !");
        return list;
    }
    const uint16_t n = TbGetNbRecs(output);
    if (n == 0) {
        list.lines.push_back(" No record found !");
        return list;
    }
    for (uint32_t recno = 1; recno <= n; ++recno) {
        const ResultRecord *found = result_record_at(output, static_cast<uint16_t>(recno));
        if (!found) break;
        const ResultRecord hit = *found;
        list.lines.push_back(field_text(hit.szPath, sizeof hit.szPath) +
                             field_text(hit.szFileName, sizeof hit.szFileName));
        if (displayed) TbAddRecord(displayed, &hit, sizeof hit, TB_ADD_LAST);
        ++list.count;
    }
    return list;
}

}  // namespace compare
