#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "core/label_text.h"

namespace tarvik {
namespace {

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

TEST(LabelText, FixedTwentyFourCharacterForm) {
    EXPECT_EQ(label_date_text(moment(2024, 1, 2, 3, 4, 5, 2)), "Tue Jan  2 03:04:05 2024");
    EXPECT_EQ(label_date_text(moment(1999, 12, 31, 23, 59, 58, 5)), "Fri Dec 31 23:59:58 1999");
    EXPECT_EQ(label_date_now().size(), 24u);
}

TEST(LabelText, OutOfRangeFieldsStayBounded) {
    std::tm odd = moment(2024, 13, 2, 3, 4, 5, 9);
    EXPECT_EQ(label_date_text(odd), "??? ???  2 03:04:05 2024");
}

TEST(LabelText, FileLabelIsPathAndCreationTime) {
    const std::string path = testing::TempDir() + "tarvik_label_file.db";
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string label = label_file_text(path);
    ASSERT_EQ(label.size(), path.size() + 1 + 24) << label;
    EXPECT_EQ(label.substr(0, path.size() + 1), path + " ");
    std::remove(path.c_str());
}

TEST(LabelText, UnreadableFileGivesThePathAlone) {
    const std::string path = testing::TempDir() + "tarvik_no_such_dir/list.db";
    EXPECT_EQ(label_file_text(path), path);
}

}  // namespace
}  // namespace tarvik
