// The time tolerance setting: its keys in the settings file and the
// dialog's entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "logic/time_tolerance_options.h"
#include "platform/platform.h"

namespace tarvik {
namespace {

class ToleranceSettings : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "tarvik_tolerance_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

TEST_F(ToleranceSettings, MissingKeysGiveTheExactTestAndWrittenOnesReadBack) {
    compare::TimeTolerance read = read_time_tolerance(path_.c_str());
    EXPECT_EQ(read.window, 0u);
    EXPECT_FALSE(read.ignore_dst);
    ASSERT_TRUE(write_time_tolerance(path_.c_str(), compare::TimeTolerance{2, true}));
    read = read_time_tolerance(path_.c_str());
    EXPECT_EQ(read.window, 2u);
    EXPECT_TRUE(read.ignore_dst);
    EXPECT_EQ(platform::profile_read(path_.c_str(), "Compare", "TimeWindow", "", 127), "2");
    EXPECT_EQ(platform::profile_read(path_.c_str(), "Compare", "IgnoreDST", "", 127), "1");
}

TEST_F(ToleranceSettings, AWindowThatIsNoWholeNumberIsTheExactTest) {
    std::ofstream(path_, std::ios::binary) << "[Compare]\nTimeWindow=2s\nIgnoreDST=yes\n";
    const compare::TimeTolerance read = read_time_tolerance(path_.c_str());
    EXPECT_EQ(read.window, 0u);
    EXPECT_FALSE(read.ignore_dst);
    for (const char *entry : {"", "-2", "2.5", " 2", "4294967296"})
        EXPECT_EQ(time_tolerance_from_entries(entry, false).window, 0u) << entry;
    EXPECT_EQ(time_tolerance_from_entries("3600", true).window, 3600u);
    EXPECT_TRUE(time_tolerance_from_entries("0", true).ignore_dst);
}

// The dialog refuses what is no whole number of seconds rather than store
// the exact test in its place; blanks around a number and an empty entry
// are taken.
TEST(TimeWindowEntry, WhatIsNoWholeNumberOfSecondsIsRefused) {
    for (const char *entry : {"", "2", " 2 ", "0", "4294967295"})
        EXPECT_EQ(time_window_refusal(entry), "") << entry;
    for (const char *entry : {"2s", "-2", "2.5", "two", "4294967296"})
        EXPECT_NE(time_window_refusal(entry).find("is not a whole number of seconds"), std::string::npos) << entry;
    EXPECT_EQ(time_tolerance_from_entries(trimmed_window_entry(" 2 "), false).window, 2u);
}

}  // namespace
}  // namespace tarvik
