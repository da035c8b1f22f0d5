// The file usage search, in a fixed time zone with summer time (Central
// European rules), so that the reference times and the day windows are
// exact to the second, in summer, in winter and on the day the clocks go
// forward.
#include "compare/date_search.h"
#include "compare/file_tables.h"

#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using compare::EnteredDate;
using compare::FileRecord;
using compare::ResultRecord;
using compare::StampKind;

namespace {

constexpr int32_t kCursor = compare::kListCursor;
constexpr uint16_t kGrowth = 100;

// Seconds since 1970 of a UTC date and time, worked out by the calendar
// alone (days from the civil date), so that no expectation goes through the
// conversion under test.
int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t year_of_era = year - era * 400;
    const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    const int64_t days = era * 146097 + day_of_era - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Central European time: UTC+1, summer time UTC+2 from the last Sunday of
// March 02:00 to the last Sunday of October 03:00.  A time zone the process
// had is put back afterwards; none is not put back as an empty TZ, which
// leaves some C libraries without summer time for good.
class DateSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *old = std::getenv("TZ");
        had_tz_ = old && *old && std::strcmp(old, kZone + 3) != 0;
        if (had_tz_) std::snprintf(saved_tz_, sizeof saved_tz_, "TZ=%s", old);
        putenv(const_cast<char *>(kZone));
        tzset();
        AllClientDone();
    }
    void TearDown() override {
        AllClientDone();
        if (!had_tz_) return;
        putenv(saved_tz_);
        tzset();
    }

    // One master record per stamp triple, in this order.
    struct Stamps {
        int64_t accessed, modified, created;
    };
    void master(const std::vector<Stamps> &files) {
        CloseTable(kCursor, "MASTER");
        compare::TableSizes sizes;
        compare::define_file_table(kCursor, "MASTER", sizes);
        int n = 0;
        for (const Stamps &s : files) {
            FileRecord r{};
            std::snprintf(r.szFileName, sizeof r.szFileName, "F%d.TXT", ++n);
            std::snprintf(r.szPath, sizeof r.szPath, "\\DATA\\D%d\\", n);
            r.atime = static_cast<int32_t>(s.accessed);
            r.mtime = static_cast<int32_t>(s.modified);
            r.ctime = static_cast<int32_t>(s.created);
            ASSERT_EQ(AddRecord(kCursor, "MASTER", &r, sizeof r, TB_ADD_LAST), TB_OK);
        }
    }
    // One file with all three stamps at t.
    void master_at(int64_t t) { master({{t, t, t}}); }

    compare::DateSearchOutcome search(const EnteredDate &date, StampKind kind, int mode) {
        return compare::search_dates(kCursor, date, kind, mode, kGrowth);
    }
    std::vector<ResultRecord> output() {
        std::vector<ResultRecord> hits;
        TableInfo *t = GetTableInfo(kCursor, "OUTPUT");
        for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) hits.push_back(*compare::result_record_at(t, i));
        return hits;
    }

private:
    static constexpr const char *kZone = "TZ=CET-1CEST,M3.5.0,M10.5.0/3";
    // putenv keeps the text itself, so it must outlive the test.
    static char saved_tz_[256];
    bool had_tz_ = false;
};

char DateSearchTest::saved_tz_[256];

EnteredDate date(int day, int month, int year, int hour = 0, int minute = 0) {
    EnteredDate d;
    d.day = day;
    d.month = month;
    d.year = year;
    d.hour = hour;
    d.minute = minute;
    return d;
}

TEST(DateSearchFields, ReadDigitsWithBlanksAndEverythingElseAsZero) {
    struct {
        const char *text;
        int number;
    } cases[] = {
        {"15", 15}, {" 7 ", 7}, {"007", 7}, {"2024", 2024}, {"0", 0},     {"", 0},
        {"  ", 0},  {"abc", 0}, {"12a", 0}, {"-1", 0},      {"+3", 0},    {"1 2", 0},
        {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999999999999", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(compare::field_number(c.text), c.number) << '"' << c.text << '"';
}

// The check refuses a date the calendar does not have (what the conversion
// would make of it is kept, but is no date to search by) and a date whose
// midnight does not lie after the epoch.
TEST_F(DateSearchTest, DateCheckRefusesDatesThatDoNotExistAndTheEpoch) {
    struct {
        int day, month, year;
        bool valid;
        int out_day, out_month, out_year;
    } cases[] = {
        {15, 7, 2024, true, 15, 7, 2024},
        {29, 2, 2024, true, 29, 2, 2024},   // a leap year's 29 February
        {29, 2, 2023, false, 1, 3, 2023},   // no leap year
        {0, 3, 2024, false, 29, 2, 2024},   // day 0
        {0, 1, 2024, false, 31, 12, 2023},
        {31, 2, 2010, false, 3, 3, 2010},   // day 31 of February
        {31, 4, 2023, false, 1, 5, 2023},
        {15, 13, 2023, false, 15, 1, 2024}, // month 13
        {15, 0, 2024, false, 15, 12, 2023}, // month 0 (a non-numeric month reads as 0)
        {2, 1, 1970, true, 2, 1, 1970},
        {1, 1, 1970, false, 1, 1, 1970},   // 00:00 CET is 23:00 UTC the day before
        {31, 12, 1969, false, 31, 12, 1969},
    };
    for (const auto &c : cases) {
        compare::CheckedDate checked = compare::check_date(c.day, c.month, c.year);
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        EXPECT_EQ(checked.valid, c.valid);
        EXPECT_EQ(checked.exists, c.valid || c.year == 1970 || c.year == 1969);
        EXPECT_EQ(checked.day, c.out_day);
        EXPECT_EQ(checked.month, c.out_month);
        EXPECT_EQ(checked.year, c.out_year);
    }
    EXPECT_FALSE(compare::check_date(0, 0, 0).valid);  // every field empty or not a number
}

// One file against one entered date: a hit or not.  Summer dates are UTC+2,
// winter dates UTC+1.
TEST_F(DateSearchTest, OneFileAgainstTheReference) {
    using compare::kAfterDate;
    using compare::kAtDate;
    using compare::kBeforeDate;
    const int64_t noon_summer = utc(2024, 7, 15, 10);  // 15.07.2024 12:00 local
    const int64_t noon_winter = utc(2024, 1, 15, 11);  // 15.01.2024 12:00 local
    const int64_t day_summer = utc(2024, 7, 14, 22);   // 15.07.2024 00:00 local
    const int64_t next_summer = utc(2024, 7, 15, 22);  // 16.07.2024 00:00 local
    const int64_t day_winter = utc(2024, 1, 14, 23);   // 15.01.2024 00:00 local
    const int64_t next_winter = utc(2024, 1, 15, 23);  // 16.01.2024 00:00 local
    struct {
        const char *what;
        EnteredDate entered;
        StampKind kind;
        int mode;
        int64_t stamp;
        bool hit;
    } cases[] = {
        {"exactly at the reference is not after", date(15, 7, 2024, 12, 0), StampKind::Modified, kAfterDate, noon_summer, false},
        {"exactly at the reference is not before", date(15, 7, 2024, 12, 0), StampKind::Modified, kBeforeDate, noon_summer, false},
        {"a second later is after", date(15, 7, 2024, 12, 0), StampKind::Modified, kAfterDate, noon_summer + 1, true},
        {"a second earlier is before", date(15, 7, 2024, 12, 0), StampKind::Modified, kBeforeDate, noon_summer - 1, true},
        {"winter: the reference is 12:00 on the clock", date(15, 1, 2024, 12, 0), StampKind::Modified, kBeforeDate, noon_winter, false},
        {"winter: 11:30 on the clock is before 12:00", date(15, 1, 2024, 12, 0), StampKind::Modified, kBeforeDate, noon_winter - 1800, true},
        {"winter: 12:00:01 is after", date(15, 1, 2024, 12, 0), StampKind::Modified, kAfterDate, noon_winter + 1, true},
        {"created", date(15, 7, 2024, 12, 0), StampKind::Created, kAfterDate, noon_summer + 1, true},
        {"minutes roll over: 12:90 is 13:30", date(15, 7, 2024, 12, 90), StampKind::Modified, kBeforeDate, noon_summer + 5399, true},
        {"minutes roll over: 13:30 itself", date(15, 7, 2024, 12, 90), StampKind::Modified, kBeforeDate, noon_summer + 5400, false},
        {"hour 24 is 00:00 of the next day", date(15, 7, 2024, 24, 0), StampKind::Modified, kAfterDate, next_summer, false},
        {"hour 24: a second after next midnight", date(15, 7, 2024, 24, 0), StampKind::Modified, kAfterDate, next_summer + 1, true},
        {"hour 24 in winter", date(15, 1, 2024, 24, 0), StampKind::Modified, kBeforeDate, next_winter - 1, true},

        {"accessed ignores the time fields: before midnight", date(15, 7, 2024, 15, 30), StampKind::Accessed, kBeforeDate, day_summer - 1, true},
        {"accessed ignores the time fields: 01:00 is not before", date(15, 7, 2024, 15, 30), StampKind::Accessed, kBeforeDate, day_summer + 3600, false},
        {"accessed: after midnight", date(15, 7, 2024, 15, 30), StampKind::Accessed, kAfterDate, day_summer + 1, true},

        {"at date: a second before the day", date(15, 7, 2024), StampKind::Modified, kAtDate, day_summer - 1, false},
        {"at date: 00:00:00 of the day", date(15, 7, 2024), StampKind::Modified, kAtDate, day_summer, true},
        {"at date: the time fields play no part", date(15, 7, 2024, 23, 59), StampKind::Modified, kAtDate, day_summer + 1, true},
        {"at date: 00:00:00 of the next day", date(15, 7, 2024), StampKind::Modified, kAtDate, next_summer, true},
        {"at date: a second after that", date(15, 7, 2024), StampKind::Modified, kAtDate, next_summer + 1, false},
        {"at date, winter: 00:00:00 of the day", date(15, 1, 2024), StampKind::Modified, kAtDate, day_winter, true},
        {"at date, winter: 23:30 of the day", date(15, 1, 2024), StampKind::Modified, kAtDate, next_winter - 1800, true},
        {"at date, winter: 23:30 of the day before", date(15, 1, 2024), StampKind::Modified, kAtDate, day_winter - 1800, false},
        {"at date, winter: 00:00:00 of the next day", date(15, 1, 2024), StampKind::Modified, kAtDate, next_winter, true},
        {"at date, clocks forward: 00:00 CET", date(31, 3, 2024), StampKind::Modified, kAtDate, utc(2024, 3, 30, 23), true},
        {"at date, clocks forward: 23:59:59 CEST", date(31, 3, 2024), StampKind::Modified, kAtDate, utc(2024, 3, 31, 21, 59, 59), true},
        {"at date, clocks forward: 00:00 CEST of the next day", date(31, 3, 2024), StampKind::Modified, kAtDate, utc(2024, 3, 31, 22), true},
        {"at date, clocks forward: a second later", date(31, 3, 2024), StampKind::Modified, kAtDate, utc(2024, 3, 31, 22, 0, 1), false},
        {"at date, accessed", date(15, 7, 2024), StampKind::Accessed, kAtDate, next_summer, true},

        {"no mode selected", date(15, 7, 2024, 12, 0), StampKind::Modified, -1, noon_summer + 1, false},
        {"no such mode", date(15, 7, 2024, 12, 0), StampKind::Modified, 3, noon_summer + 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        master_at(c.stamp);
        compare::DateSearchOutcome outcome = search(c.entered, c.kind, c.mode);
        EXPECT_FALSE(outcome.master_empty);
        EXPECT_EQ(outcome.searched, 1);
        EXPECT_EQ(outcome.hits, c.hit ? 1 : 0);
        EXPECT_EQ(output().size(), c.hit ? 1u : 0u);
    }
}

// "Modif.=Last Access": only files last accessed on the local day they were
// last modified take part, and then their modification time counts.
TEST_F(DateSearchTest, ModifiedSameDayAsAccessTakesOnlyFilesAccessedThatDay) {
    const int64_t noon = utc(2024, 7, 15, 10);  // 15.07.2024 12:00 local
    struct {
        const char *what;
        int64_t accessed, modified;
        int mode;
        bool hit;
    } cases[] = {
        {"same day, modified before", noon + 3600, noon - 60, compare::kBeforeDate, true},
        {"same day, modified after", noon + 7200, noon + 60, compare::kAfterDate, true},
        {"same day, at date", noon + 7200, noon + 60, compare::kAtDate, true},
        {"accessed a day later: never before", noon + 86400, noon - 60, compare::kBeforeDate, false},
        {"accessed a day later: never after", noon + 86400, noon + 60, compare::kAfterDate, false},
        {"accessed a day later: never at", noon + 86400, noon + 60, compare::kAtDate, false},
        // 00:30 and 01:30 local on the 15th fall on the 14th in UTC: the local day counts.
        {"same local day, different UTC day", utc(2024, 7, 14, 23, 30), utc(2024, 7, 14, 22, 30), compare::kAtDate, true},
        // 23:30 on the 15th and 00:30 on the 16th local are the same UTC day.
        {"same UTC day, different local day", utc(2024, 7, 15, 22, 30), utc(2024, 7, 15, 21, 30), compare::kAtDate, false},
        // The creation time plays no part.
        {"created long before", noon + 3600, noon - 60, compare::kBeforeDate, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        master({{c.accessed, c.modified, utc(2000, 1, 1)}});
        EXPECT_EQ(search(date(15, 7, 2024, 12, 0), StampKind::ModifiedSameDayAsAccess, c.mode).hits, c.hit ? 1 : 0);
    }
}

// Hits come in master record order and carry the master's name, path and
// record number, the marker of the mode and the difference bits 10.
TEST_F(DateSearchTest, HitsAreResultRecordsInMasterOrder) {
    const int64_t day = utc(2024, 7, 14, 22);
    master({{day - 10, day - 10, 0}, {day + 5, day + 5, 0}, {day - 20, day - 20, 0}, {day - 1, day - 1, 0}});
    compare::DateSearchOutcome outcome = search(date(15, 7, 2024, 0, 0), StampKind::Modified, compare::kBeforeDate);
    EXPECT_EQ(outcome.searched, 4);
    EXPECT_EQ(outcome.hits, 3);
    std::vector<ResultRecord> hits = output();
    ASSERT_EQ(hits.size(), 3u);
    const uint16_t expected[] = {1, 3, 4};
    for (size_t i = 0; i < hits.size(); ++i) {
        const ResultRecord &hit = hits[i];
        const std::string n = std::to_string(expected[i]);
        EXPECT_EQ(+hit.wRecMaster, expected[i]);
        EXPECT_EQ(+hit.wRecSlave, 0);
        EXPECT_EQ(+hit.wDifference, 10);
        EXPECT_STREQ(hit.szDiff, "Before");
        EXPECT_STREQ(hit.szFileName, ("F" + n + ".TXT").c_str());
        EXPECT_STREQ(hit.szPath, ("\\DATA\\D" + n + "\\").c_str());
    }
}

TEST_F(DateSearchTest, EachModeHasItsMarker) {
    const int64_t noon = utc(2024, 7, 15, 10);
    master_at(noon);
    struct {
        int mode;
        int64_t hour;
        const char *marker;
    } cases[] = {{compare::kAfterDate, 11, "After-"}, {compare::kAtDate, 0, "At----"}, {compare::kBeforeDate, 13, "Before"}};
    for (const auto &c : cases) {
        search(date(15, 7, 2024, static_cast<int>(c.hour), 0), StampKind::Modified, c.mode);
        std::vector<ResultRecord> hits = output();
        ASSERT_EQ(hits.size(), 1u) << c.marker;
        EXPECT_STREQ(hits[0].szDiff, c.marker);
    }
}

// A second search replaces the hits of the first, whatever "OUTPUT" held.
TEST_F(DateSearchTest, ASecondSearchReplacesTheFirst) {
    const int64_t noon = utc(2024, 7, 15, 10);
    master({{noon - 60, noon - 60, 0}, {noon + 60, noon + 60, 0}, {noon - 120, noon - 120, 0}});
    EXPECT_EQ(search(date(15, 7, 2024, 12, 0), StampKind::Modified, compare::kBeforeDate).hits, 2);
    EXPECT_EQ(search(date(15, 7, 2024, 12, 0), StampKind::Modified, compare::kAfterDate).hits, 1);
    std::vector<ResultRecord> hits = output();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(+hits[0].wRecMaster, 2);
    EXPECT_STREQ(hits[0].szDiff, "After-");
}

// An empty or missing master list: nothing is searched and "OUTPUT" is
// dropped, so the list says no search was made, as it does before any.
TEST_F(DateSearchTest, EmptyOrMissingMasterAndTheListTexts) {
    compare::UsageList before = compare::fill_usage_list(kCursor, kGrowth);
    EXPECT_EQ(before.lines, std::vector<std::string>{" Was not processed yet !"});
    EXPECT_EQ(before.count, 0);

    compare::DateSearchOutcome missing = search(date(15, 7, 2024, 12, 0), StampKind::Modified, compare::kBeforeDate);
    EXPECT_TRUE(missing.master_empty);
    EXPECT_EQ(GetTableInfo(kCursor, "OUTPUT"), nullptr);
    EXPECT_EQ(compare::fill_usage_list(kCursor, kGrowth).lines, std::vector<std::string>{" Was not processed yet !"});

    master({});
    EXPECT_TRUE(search(date(15, 7, 2024, 12, 0), StampKind::Modified, compare::kBeforeDate).master_empty);
}

// The list shows path then name for each hit; "DISPDIF" holds the same
// records in the same order.  A name that fills its field to the last byte
// (a loaded list is taken as stored) ends at the field's width.
TEST_F(DateSearchTest, TheListShowsPathAndNameAndDisplayedTableFollowsIt) {
    const int64_t noon = utc(2024, 7, 15, 10);
    master({{noon - 1, noon - 1, 0}, {noon + 1, noon + 1, 0}, {noon - 2, noon - 2, 0}});
    TableInfo *m = GetTableInfo(kCursor, "MASTER");
    FileRecord *third = static_cast<FileRecord *>(TbGetRecordAddress(m, 3));
    std::memset(third->szFileName, 'N', sizeof third->szFileName);
    std::memset(third->szPath, 'P', sizeof third->szPath);

    search(date(15, 7, 2024, 12, 0), StampKind::Modified, compare::kBeforeDate);
    compare::UsageList list = compare::fill_usage_list(kCursor, kGrowth);
    EXPECT_EQ(list.count, 2);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0], "\\DATA\\D1\\F1.TXT");
    EXPECT_EQ(list.lines[1], std::string(256, 'P') + std::string(128, 'N'));

    TableInfo *displayed = GetTableInfo(kCursor, "DISPDIF");
    TableInfo *output = GetTableInfo(kCursor, "OUTPUT");
    ASSERT_NE(displayed, nullptr);
    ASSERT_EQ(TbGetNbRecs(displayed), 2);
    for (uint16_t i = 1; i <= 2; ++i)
        EXPECT_EQ(std::memcmp(TbGetRecordAddress(displayed, i), TbGetRecordAddress(output, i), sizeof(ResultRecord)), 0);

    // A search without hits empties both.
    search(date(1, 1, 2000, 12, 0), StampKind::Modified, compare::kBeforeDate);
    compare::UsageList none = compare::fill_usage_list(kCursor, kGrowth);
    EXPECT_EQ(none.lines, std::vector<std::string>{" No record found !"});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(GetNbRecs(kCursor, "DISPDIF"), 0);
}

}  // namespace
