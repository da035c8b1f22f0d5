// The file usage search: the files of the master list whose chosen time
// stamp lies before, on or after a date the user entered.  Hits become
// result records of "OUTPUT"; the dialog's list is filled from them through
// "DISPDIF".  No windows here: the "File Usage " dialog reads its fields,
// runs this and shows what it answers.
#ifndef TARVIK_DATE_SEARCH_H
#define TARVIK_DATE_SEARCH_H

#include "core/file_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

// The modes are the positions of their texts in the dialog's sorted combo
// box: "After date", "At Date", "Before date".  Any other number (no entry
// selected) matches nothing.
constexpr int kAfterDate = 0;
constexpr int kAtDate = 1;
constexpr int kBeforeDate = 2;

// Which time stamp of a file is looked at.
enum class StampKind {
    ModifiedSameDayAsAccess = 1,  // "Modif.=Last Access"
    Created = 2,
    Accessed = 3,
    Modified = 4,
};

// A number typed into one of the date or time fields: decimal digits with
// blanks around them.  Anything else, and a number too large for an int,
// reads as 0.
int field_number(const std::string &text);

// The entered date and time, as numbers.  The day, month and year are those
// the date check wrote back into the fields.
struct EnteredDate {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
};

// The date check of "S&earch": the date at 00:00:00 converted as local time,
// out-of-range fields normalised the way mktime does (day 0 is the last day
// of the previous month, day 31 of February a day of March).  valid is false
// when the conversion fails or the time does not lie after the epoch;
// day, month and year are what goes back into the fields in either case.
struct CheckedDate {
    bool valid = false;
    int day = 0;
    int month = 0;
    int year = 0;
};
CheckedDate check_date(int day, int month, int year);

// A local date and time as seconds since 1970 UTC, the daylight-saving state
// being whatever the time zone has in force at that moment; false when the
// system cannot convert it.  Hour and minute roll over (hour 24 is 00:00 of
// the next day).
bool local_seconds(int day, int month, int year, int hour, int minute, int64_t *seconds);

// What a time stamp is tested against: one moment for "After date" and
// "Before date" (kind Accessed takes 00:00 and ignores the time fields), a
// day from its 00:00 to the next day's 00:00, both ends included, for
// "At Date".  usable is false when a conversion failed: nothing matches.
struct DateReference {
    bool usable = false;
    int mode = kBeforeDate;
    int64_t moment = 0;
    int64_t day_start = 0;
    int64_t day_end = 0;
};
DateReference make_reference(const EnteredDate &date, StampKind kind, int mode);

// The time stamp of the record the search tests, or false when the record
// does not take part: with kind ModifiedSameDayAsAccess only files last
// accessed on the local calendar day they were last modified take part (and
// their modification time is tested).
bool stamp_of(const FileRecord &record, StampKind kind, int32_t *stamp);

// True when the stamp lies after, on or before the reference by its mode.
bool stamp_matches(int64_t stamp, const DateReference &reference);

// The marker a hit carries in szDiff: "After-", "At----" or "Before".
const char *mode_marker(int mode);

// The difference bits every hit of the date search carries.
constexpr uint16_t kDateSearchDifference = 10;

struct DateSearchOutcome {
    bool master_empty = false;  // no "MASTER" table, or no record in it
    uint16_t searched = 0;      // master records looked at
    uint16_t hits = 0;          // result records added to "OUTPUT"
};

// Replaces "OUTPUT" by the hits over "MASTER" of the cursor, in master
// record order.  "OUTPUT" is defined anew even when the master list is empty.
DateSearchOutcome search_dates(int32_t cursor, const EnteredDate &date, StampKind kind, int mode,
                               uint16_t growth);

// The lines of the dialog's list and the hit count.  "DISPDIF" is defined
// anew and gets a copy of every "OUTPUT" record, so line i is its record i.
struct UsageList {
    std::vector<std::string> lines;
    uint16_t count = 0;
};
UsageList fill_usage_list(int32_t cursor, uint16_t growth);

}  // namespace tarvik

#endif
