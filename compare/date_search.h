// The file usage search: the files of the master list whose chosen time
// stamp lies before, on or after a date the user entered.  Hits become
// result records of "OUTPUT"; the dialog's list is filled from them through
// "DISPDIF".  No windows here: the "File Usage " dialog reads its fields,
// runs this and shows what it answers.
#ifndef COMPARE_DATE_SEARCH_H
#define COMPARE_DATE_SEARCH_H

#include "compare/file_list.h"
#include "compare/file_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compare {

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

// The date check of "S&earch": the date at 00:00:00 converted as local time.
// A date the calendar does not have (day 0, 31 February, month 13) is
// refused, not turned into another one: exists and valid are false, and
// day, month and year are what the conversion would have made of it.  valid
// is also false when the conversion fails or the time does not lie after
// the epoch.
struct CheckedDate {
    bool valid = false;
    bool exists = false;
    int day = 0;
    int month = 0;
    int year = 0;
};
CheckedDate check_date(int day, int month, int year);

// A local date and time as seconds since 1970 UTC, the daylight-saving state
// being whatever the time zone has in force then; false when the system
// cannot convert it.  Hour and minute roll over (hour 24 is 00:00 of the
// next day).
bool local_seconds(int day, int month, int year, int hour, int minute, int64_t *seconds);

// The difference bits every hit of the date search carries.
constexpr uint16_t kDateSearchDifference = 10;

struct DateSearchOutcome {
    bool master_empty = false;  // no "MASTER" table, or no record in it
    uint32_t searched = 0;      // master files looked at
    uint32_t hits = 0;          // result records added to "OUTPUT"
    uint32_t not_listed = 0;    // hits "OUTPUT" could not take (it holds 65,535)
};

// The search's test of one file, for a search over a list of any length:
// whether the file is a hit, and its result record (name and directory as
// the record holds them, the mode's marker as its code).
class DateMatch {
public:
    DateMatch(const EnteredDate &date, StampKind kind, int mode);
    bool matches(const FileRecord &file) const;
    ResultRecord hit(const FileRecord &file) const;

private:
    StampKind kind_;
    int mode_;
    bool usable_;
    int64_t moment_ = 0, day_start_ = 0, day_end_ = 0;
};

// Replaces "OUTPUT" by the hits over "MASTER" of the cursor, in master
// record order.  "After date" and "Before date" compare with the entered
// local date and time (with "Accessed", 00:00 of the day), strictly; "At
// Date" takes the entered day from its 00:00 to the next day's 00:00, both
// included.  With an empty master list nothing is searched and "OUTPUT" is
// dropped, so that the list says no search was made, not that none was found.
// A master side beyond the table limit is searched in `master_list`.
DateSearchOutcome search_dates(int32_t cursor, const EnteredDate &date, StampKind kind, int mode,
                               uint16_t growth, FileList *master_list = nullptr);

// The lines of the dialog's list and the hit count.  "DISPDIF" is defined
// anew and gets a copy of every "OUTPUT" record, so line i is its record i.
struct UsageList {
    std::vector<std::string> lines;
    uint16_t count = 0;
};
UsageList fill_usage_list(int32_t cursor, uint16_t growth);

}  // namespace compare

#endif
