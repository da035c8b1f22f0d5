// Which results the result dialog shows, the displayed-results table, and
// finding the displayed record of a list line.
#include "compare/result_filter.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;
using Lines = std::vector<std::string>;

ResultFilter only(char letter) {
    ResultFilter f{false, false, false, false, false, false};
    f.time = letter == 'T';
    f.size = letter == 'S';
    f.removed = letter == 'R';
    f.added = letter == 'N';
    f.duplicate = letter == 'D';
    f.crc = letter == 'C';
    return f;
}

ResultFilter all() { return ResultFilter{true, true, true, true, true, true}; }

struct FilterCase {
    const char *code;
    ResultFilter filter;
    bool shown;
};

TEST(ResultFilter, LettersOfTheCheckedBoxes) {
    const FilterCase cases[] = {
        {"-T----", ResultFilter{}, false},  // "Time diff" starts unchecked
        {"-T----", only('T'), true},
        {"--S---", ResultFilter{}, true},
        {"---R--", ResultFilter{}, true},
        {"---N--", ResultFilter{}, true},
        {"----D-", ResultFilter{}, true},
        {"-----C", ResultFilter{}, true},
        {"-TS---", only('S'), true},        // a checked and an unchecked letter
        {"-TS---", only('C'), false},
        {"-TS--C", only('C'), true},
        {"---R--", only('N'), false},
        {"------", all(), false},
        // The markers of the file usage search hold none of the letters.
        {"After-", all(), false},
        {"At----", all(), false},
        {"Before", all(), false},
    };
    for (const FilterCase &c : cases) {
        ResultRecord r = result_record("A.TXT", "\\", c.code, 1, 0);
        EXPECT_EQ(result_shown(c.filter, r), c.shown) << c.code;
    }
}

class DisplayTableTest : public TablesTest {
protected:
    DisplayTables tables;
};

// Before any compare or search there is nothing to display, and no
// displayed table: a report then fails instead of writing an empty one.
TEST_F(DisplayTableTest, NoResultsTableOrAnEmptyOne) {
    add_result(result_table("DISPDIF"), result_record("OLD.TXT", "\\", "---R--", 1, 0));
    DisplayFill fill = fill_display_table(tables, ResultFilter{});
    EXPECT_EQ(fill.lines, Lines{" Was not compared yet !"});
    EXPECT_EQ(fill.count, 0);
    EXPECT_EQ(GetTableInfo(kListCursor, "DISPDIF"), nullptr);

    result_table("OUTPUT");
    fill = fill_display_table(tables, ResultFilter{});
    EXPECT_EQ(fill.lines, Lines{" No difference were found !"});
    EXPECT_EQ(fill.count, 0);
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kListCursor, "DISPDIF")), 0);
}

TEST_F(DisplayTableTest, ShownResultsAreCopiedInListOrder) {
    TableInfo *output = result_table("OUTPUT");
    add_result(output, result_record("T.TXT", "\\A\\", "-T----", 1, 1));
    add_result(output, result_record("S.TXT", "\\A\\", "-TS---", 2, 2));
    add_result(output, result_record("R.TXT", "\\B\\", "---R--", 3, 0));
    add_result(output, result_record("N.TXT", "\\C\\", "---N--", 0, 4));

    DisplayFill fill = fill_display_table(tables, ResultFilter{});
    EXPECT_EQ(fill.lines, (Lines{"S.TXT\t-TS---", "R.TXT\t---R--", "N.TXT\t---N--"}));
    EXPECT_EQ(fill.count, 3);
    EXPECT_EQ(results_of("DISPDIF"),
              (Lines{"-TS--- \\A\\S.TXT m=2 s=2", "---R-- \\B\\R.TXT m=3 s=0", "---N-- \\C\\N.TXT m=0 s=4"}));

    // A refill replaces the displayed table.
    fill = fill_display_table(tables, only('T'));
    EXPECT_EQ(fill.lines, (Lines{"T.TXT\t-T----", "S.TXT\t-TS---"}));
    EXPECT_EQ(results_of("DISPDIF"), (Lines{"-T---- \\A\\T.TXT m=1 s=1", "-TS--- \\A\\S.TXT m=2 s=2"}));

    // Results of the file usage search show nothing, and are not "no difference".
    output = result_table("OUTPUT");
    add_result(output, result_record("U.TXT", "\\", "Before", 1, 0));
    fill = fill_display_table(tables, all());
    EXPECT_TRUE(fill.lines.empty());
    EXPECT_EQ(fill.count, 0);
}

// Each line zooms its own record, also when several results share a name
// (the files of a duplicate search).
TEST_F(DisplayTableTest, EachLineIsItsOwnDisplayedRecord) {
    TableInfo *output = result_table("OUTPUT");
    add_result(output, result_record("A.TXT", "\\1\\", "----D-", 1, 0));
    add_result(output, result_record("A.TXT", "\\2\\", "----D-", 2, 0));
    add_result(output, result_record("A.TXT", "\\3\\", "----D-", 3, 0));
    fill_display_table(tables, ResultFilter{});
    TableInfo *displayed = GetTableInfo(kListCursor, "DISPDIF");
    const struct {
        int line;
        uint16_t record;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
    for (const auto &c : cases) EXPECT_EQ(displayed_record_of_line(displayed, c.line), c.record) << c.line;
    EXPECT_EQ(+result_record_at(displayed, 2)->wRecMaster, 2);
    EXPECT_EQ(displayed_record_of_line(nullptr, 0), 0);

    // The message line of an empty result has no record behind it.
    result_table("OUTPUT");
    fill_display_table(tables, ResultFilter{});
    EXPECT_EQ(displayed_record_of_line(GetTableInfo(kListCursor, "DISPDIF"), 0), 0);
}

}  // namespace
}  // namespace compare
