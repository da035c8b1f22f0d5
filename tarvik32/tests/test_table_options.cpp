// The table size settings: their number rules and the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "logic/table_options.h"
#include "platform/platform.h"

namespace tarvik {
namespace {

// The number is held within a signed 32-bit range and its low 16 bits are kept: 65636 - 65536
// leaves 100, and -1 becomes 65535. The upper limit 0x7FFFFFFF ends in 0xFFFF, the lower limit
// 0x80000000 in 0.
TEST(TableOptions, FileTextsCountTheirLeadingDigits) {
    struct {
        const char *text;
        uint16_t value;
    } cases[] = {
        {"5000", 5000},   {"100", 100},     {"123abc", 123}, {"abc", 0},
        {"", 0},          {"  42", 42},     {"0", 0},        {"65535", 65535},
        {"65536", 0},     {"65636", 100},   {"-1", 65535},   {"+7", 7},
        // Longer than a 32-bit number: held at its limit, then the low bits.
        {"99999999999999999999", 0xFFFF},
        {"-99999999999999999999", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(leading_number_low16(c.text), c.value) << c.text;
}

TEST(TableOptions, EntriesMustBeWholeUnsignedNumbers) {
    struct {
        const char *text;
        uint16_t value;
    } cases[] = {
        {"5000", 5000}, {"0", 0},         {"65535", 65535}, {"65636", 100},
        {" 12", 12},    {"123abc", 7},    {"", 7},          {"-5", 7},
        {"abc", 7},     {"12 ", 7},       {"4294967295", 65535},
        {"4294967296", 7},  // beyond an unsigned number
        {"99999999999999999999999", 7},
    };
    // The 7 is the fallback, returned when the entry is not wholly a number. Leading blanks pass,
    // but a trailing blank, a sign or a letter does not. A number that fits 32 bits is still cut
    // to its low 16, so 4294967295 gives 65535 while 4294967296 gives 7.
    for (const auto &c : cases) EXPECT_EQ(whole_unsigned_low16(c.text, 7), c.value) << c.text;
}

TEST(TableOptions, EntriesFallBackToEachFieldsDefault) {
    // Neither entry is a number, so each field must take its own default and not share one.
    TableOptions options = options_from_entries("x", "");
    EXPECT_EQ(options.initial_size, 5000);
    EXPECT_EQ(options.growth, 100);
}

// A number outside the field's range is refused by name and range, never
// wrapped; what is no number at all is left to the default rule.
TEST(TableOptions, NumbersOutOfRangeAreRefused) {
    struct {
        const char *entry;
        bool refused;
    } cases[] = {
        {"0", false},      {"65535", false}, {" 100", false}, {"", false},       {"abc", false},
        {"12x", false},    {"+70000", false}, {"65536", true}, {"70000", true},  {" 70000 ", true},
        {"-1", true},      {"-0", false},    {"99999999999999999999", true},
    };
    // An empty text means the entry is accepted. Blanks on both sides are ignored here, so " 70000
    // " is refused, and "-0" passes because its value is 0. "+70000" passes this check as no
    // number, which leaves it to the default rule.
    for (const auto &c : cases) EXPECT_EQ(!out_of_range_text(kInitialSizeField, c.entry).empty(), c.refused) << c.entry;
    // The message quotes the number without the blank typed before it.
    EXPECT_EQ(out_of_range_text(kGrowthField, " 70000"),
              "Table growth / records: 70000 is not a number from 0 to 65535. Nothing was stored.");
    EXPECT_EQ(out_of_range_text(kInitialSizeField, "-3"),
              "Initial table size / records: -3 is not a number from 0 to 65535. Nothing was stored.");
}

// Gives each test a settings file of its own in the temporary directory, named after the test and
// removed both before and after it.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        // One file per test: ctest runs the tests of this suite side by side.
        path_ = testing::TempDir() + "tarvik_settings_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        // A run that broke off may have left its file behind, and its values would be read instead
        // of the defaults.
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }

    void write(const std::string &content) {
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // file before the test reads it. Binary mode keeps the line ends as given.
        std::ofstream(path_, std::ios::binary) << content;
    }
    std::string content() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string path_;
};

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    // Nothing was written after the set-up removed the file, so both texts come from the defaults.
    TableOptionTexts texts = read_table_option_texts(path_.c_str());
    EXPECT_EQ(texts.initial_size, "5000");
    EXPECT_EQ(texts.growth, "100");
}

TEST_F(SettingsFile, WrittenValuesReadBack) {
    TableOptions options;
    // Both ends of the range are stored; a 0 must come back as a value and not be taken for a
    // missing entry.
    options.initial_size = 0;
    options.growth = 65535;
    ASSERT_TRUE(write_table_options(path_.c_str(), options));
    TableOptionTexts texts = read_table_option_texts(path_.c_str());
    EXPECT_EQ(texts.initial_size, "0");
    EXPECT_EQ(texts.growth, "65535");
}

TEST_F(SettingsFile, OtherSectionsAndKeysSurviveAWrite) {
    // The section is written in small letters and read in capitals below, so names must match
    // whatever their case. Growth is replaced, MaxRecords is new to this section, and the key of
    // the same name under Other must stay 1.
    write("[Other]\nMaxRecords=1\n\n[qrt32]\nGrowth=7\nColour=red\n");
    TableOptions options;
    options.initial_size = 300;
    options.growth = 20;
    ASSERT_TRUE(write_table_options(path_.c_str(), options));
    EXPECT_EQ(platform::profile_read(path_.c_str(), "Other", "MaxRecords", "", 127), "1");
    EXPECT_EQ(platform::profile_read(path_.c_str(), "QRT32", "Colour", "", 127), "red");
    TableOptionTexts texts = read_table_option_texts(path_.c_str());
    EXPECT_EQ(texts.initial_size, "300");
    EXPECT_EQ(texts.growth, "20");
}

TEST_F(SettingsFile, TextIsReadAsWrittenAndCutAt127Characters) {
    write("[QRT32]\nMaxRecords=123abc\nGrowth=" + std::string(200, '9') + "\n");
    TableOptionTexts texts = read_table_option_texts(path_.c_str());
    EXPECT_EQ(texts.initial_size, "123abc");
    EXPECT_EQ(texts.growth, std::string(127, '9'));
    // The 127 nines that remain far exceed 32 bits, so the number is held at its limit and its low
    // 16 bits give 0xFFFF; "123abc" counts up to its first letter.
    TableOptions options = options_from_file_texts(texts);
    EXPECT_EQ(options.initial_size, 123);
    EXPECT_EQ(options.growth, 0xFFFF);
}

TEST_F(SettingsFile, AnUnwritableFileIsReportedAndLeftAlone) {
    // The directory does not exist, so the file cannot be created and the write must answer false.
    const std::string missing_dir = testing::TempDir() + "tarvik_no_such_dir/tarvik.ini";
    EXPECT_FALSE(write_table_options(missing_dir.c_str(), TableOptions{}));
}

}  // namespace
}  // namespace tarvik
