// The duplicate search over neighbours of the sorted master table.
#include "compare/duplicates.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;
using Lines = std::vector<std::string>;

// The m= number in an expected line is the file's place in the sorted master table, counted from
// 1, not its place among the hits: two A.TXT and one B.TXT before the C.TXT files give those m=4
// and m=5.
struct DuplicateCase {
    const char *what;
    bool crc_wanted;
    std::vector<File> master;  // sorted by the fixture on name, then path
    Lines expected;
};

// A file is reported when it matches the record just before or just after it. With CRCs wanted, 1,
// 2, 1 has no matching pair side by side and gives nothing, while 7, 7, 8, 8 gives two pairs and
// so all four files. Without CRCs the name alone decides.
const DuplicateCase kCases[] = {
    {"three files of one name in three directories", false,
     {{"P.TXT", "\\A\\", 1, 1, 1}, {"P.TXT", "\\B\\", 1, 1, 2}, {"P.TXT", "\\C\\", 1, 1, 1}},
     {"----D- \\A\\P.TXT m=1 s=0", "----D- \\B\\P.TXT m=2 s=0", "----D- \\C\\P.TXT m=3 s=0"}},
    {"with CRCs wanted the middle one breaks the run: first and last are no neighbours", true,
     {{"P.TXT", "\\A\\", 1, 1, 1}, {"P.TXT", "\\B\\", 1, 1, 2}, {"P.TXT", "\\C\\", 1, 1, 1}},
     {}},
    {"unequal CRCs of a list scanned without CRC are all 0", true,
     {{"P.TXT", "\\A\\"}, {"P.TXT", "\\B\\"}},
     {"----D- \\A\\P.TXT m=1 s=0", "----D- \\B\\P.TXT m=2 s=0"}},
    {"four files: equal, differing, equal CRCs give all four, each once", true,
     {{"Q.TXT", "\\A\\", 1, 1, 7}, {"Q.TXT", "\\B\\", 1, 1, 7}, {"Q.TXT", "\\C\\", 1, 1, 8},
      {"Q.TXT", "\\D\\", 1, 1, 8}},
     {"----D- \\A\\Q.TXT m=1 s=0", "----D- \\B\\Q.TXT m=2 s=0", "----D- \\C\\Q.TXT m=3 s=0",
      "----D- \\D\\Q.TXT m=4 s=0"}},
    {"names compared without regard to case", false,
     {{"Z.TXT", "\\A\\"}, {"z.txt", "\\B\\"}},
     {"----D- \\A\\Z.TXT m=1 s=0", "----D- \\B\\z.txt m=2 s=0"}},
    {"runs of two names, a single name between", false,
     {{"A.TXT", "\\1\\"}, {"A.TXT", "\\2\\"}, {"B.TXT", "\\1\\"}, {"C.TXT", "\\1\\"}, {"C.TXT", "\\2\\"}},
     {"----D- \\1\\A.TXT m=1 s=0", "----D- \\2\\A.TXT m=2 s=0", "----D- \\1\\C.TXT m=4 s=0",
      "----D- \\2\\C.TXT m=5 s=0"}},
    {"one record", false, {{"A.TXT", "\\1\\"}}, {}},
    {"no duplicates", false, {{"A.TXT", "\\1\\"}, {"B.TXT", "\\1\\"}}, {}},
};

class DuplicatesTest : public TablesTest {};

// The command line's search: the same cases, where the groups differ from
// the neighbours' runs only when a run is broken, and files apart in the
// table.
TEST_F(DuplicatesTest, EveryGroupWhereverItsFilesStand) {
    // Here a group is all files of one name, and of one CRC where that is wanted, wherever they
    // stand. The table is sorted before the search, so in the third row Y.TXT moves to the front
    // and the two Z files become records 2 and 3. In the second row the hits come out as 2 and 4,
    // in table order.
    const DuplicateCase cases[] = {
        {"with CRCs the first and last of three pair across the middle one", true,
         {{"P.TXT", "\\A\\", 1, 1, 1}, {"P.TXT", "\\B\\", 1, 1, 2}, {"P.TXT", "\\C\\", 1, 1, 1}},
         {"----D- \\A\\P.TXT m=1 s=0", "----D- \\C\\P.TXT m=3 s=0"}},
        {"three CRCs, two of them equal, in table order", true,
         {{"Q.TXT", "\\A\\", 1, 1, 8}, {"Q.TXT", "\\B\\", 1, 1, 7}, {"Q.TXT", "\\C\\", 1, 1, 9},
          {"Q.TXT", "\\D\\", 1, 1, 7}},
         {"----D- \\B\\Q.TXT m=2 s=0", "----D- \\D\\Q.TXT m=4 s=0"}},
        {"names compared without regard to case, one directory too", false,
         {{"Z.TXT", "\\A\\"}, {"z.txt", "\\A\\"}, {"Y.TXT", "\\A\\"}},
         {"----D- \\A\\Z.TXT m=2 s=0", "----D- \\A\\z.txt m=3 s=0"}},
        {"one record", false, {{"A.TXT", "\\1\\"}}, {}},
    };
    for (const DuplicateCase &c : cases) {
        SCOPED_TRACE(c.what);
        TableInfo *master = file_table("MASTER", c.master);
        // The return value counts the master records searched, not the hits: the first row returns
        // 3 and has two result lines.
        EXPECT_EQ(FindDuplicateGroups(master, result_table("OUTPUT"), c.crc_wanted), c.master.size());
        EXPECT_EQ(results_of("OUTPUT"), c.expected);
    }
    // Unsorted: the files of one name far apart.
    TableInfo *master = file_table("MASTER", {{"B.TXT", "\\1\\", 1, 1, 5}, {"A.TXT", "\\1\\"}, {"B.TXT", "\\2\\", 1, 1, 5}}, false);
    // A.TXT stands between the two B.TXT records, so a comparison of neighbours would not pair
    // them. The hits keep the record numbers 1 and 3 of the unsorted table.
    FindDuplicateGroups(master, result_table("OUTPUT"), true);
    EXPECT_EQ(results_of("OUTPUT"), (Lines{"----D- \\1\\B.TXT m=1 s=0", "----D- \\2\\B.TXT m=3 s=0"}));
}

// FindDuplicates too returns the number of records searched, so a row without hits still expects
// the size of its master list.
TEST_F(DuplicatesTest, NeighboursTableOfCases) {
    for (const DuplicateCase &c : kCases) {
        SCOPED_TRACE(c.what);
        TableInfo *master = file_table("MASTER", c.master);
        EXPECT_EQ(FindDuplicates(master, result_table("OUTPUT"), c.crc_wanted), c.master.size());
        EXPECT_EQ(results_of("OUTPUT"), c.expected);
    }
}

TEST_F(DuplicatesTest, RunDefinesTheOutputAnewAndNeedsAMasterTable) {
    // A result of another kind is put into "OUTPUT" first, so that the checks below can tell a
    // dropped table from one that was never there.
    add_result(result_table("OUTPUT"), result_record("OLD.TXT", "\\", "---R--", 1, 0));
    DuplicateRequest request;
    EXPECT_EQ(run_duplicate_search(request), 0) << "no master table";
    EXPECT_EQ(GetTableInfo(kListCursor, "OUTPUT"), nullptr) << "no search, no result";

    // A master table that exists but holds no records counts like a missing one: the search
    // returns 0 and leaves no "OUTPUT" behind.
    file_table("MASTER", {});
    EXPECT_EQ(run_duplicate_search(request), 0) << "an empty master table";
    EXPECT_EQ(GetTableInfo(kListCursor, "OUTPUT"), nullptr);

    file_table("MASTER", {{"A.TXT", "\\1\\"}});
    EXPECT_EQ(run_duplicate_search(request), 1) << "one record: the box says 1 file";
    EXPECT_TRUE(results_of("OUTPUT").empty());

    // The CRCs are 1 and 2. The first search goes by name and reports both files; with crc_wanted
    // set the same two records are still counted as searched, but the pair no longer matches and
    // the earlier hits must be gone.
    file_table("MASTER", {{"A.TXT", "\\1\\", 1, 1, 1}, {"A.TXT", "\\2\\", 1, 1, 2}});
    EXPECT_EQ(run_duplicate_search(request), 2);
    EXPECT_EQ(results_of("OUTPUT").size(), 2u);
    request.crc_wanted = true;
    EXPECT_EQ(run_duplicate_search(request), 2);
    EXPECT_TRUE(results_of("OUTPUT").empty());
}

}  // namespace
}  // namespace compare
