/*
 * Compares the text date_text makes of hand-built times with expected strings written out in full;
 * for the current time, where no fixed text can be expected, the length of 24 is checked instead.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "compare/date_text.h"

namespace compare {
namespace {

// std::tm counts years from 1900 and months from 0, so 2024 and 1 are stored as 124 and 0. The
// weekday is stored as given, 0 for Sunday, and is not worked out from the date.
std::tm moment(int year, int month, int day, int hour, int minute, int second, int weekday) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = weekday;
    return t;
}

TEST(DateText, FixedTwentyFourCharacterForm) {
    EXPECT_EQ(date_text(moment(2024, 1, 2, 3, 4, 5, 2)), "Tue Jan  2 03:04:05 2024");
    EXPECT_EQ(date_text(moment(1999, 12, 31, 23, 59, 58, 5)), "Fri Dec 31 23:59:58 1999");
    EXPECT_EQ(date_text_now().size(), 24u);
}

TEST(DateText, OutOfRangeFieldsStayBounded) {
    // Month 13 is stored as 12 and weekday 9 lies past 6; each unknown name becomes three question
    // marks, which keeps the width.
    std::tm odd = moment(2024, 13, 2, 3, 4, 5, 9);
    EXPECT_EQ(date_text(odd), "??? ???  2 03:04:05 2024");
}

}  // namespace
}  // namespace compare
