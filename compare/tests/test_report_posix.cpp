// The report in a directory the user may not write to: nothing can be put
// beside the older report, so it stays as it was.
#include "compare/report.h"
#include "result_fixture.h"
#include "temp_tree.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace compare {
namespace {

using namespace testing_fixture;
using posix_fixture::run_unprivileged;
namespace fs = std::filesystem;

std::string content_of(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The older report may be written to, its directory may not: a report that
// went into the file itself would empty it before its first write.
TEST_F(TablesTest, ReportInAReadOnlyDirectoryKeepsTheOlderOne) {
    result_table("DISPDIF");
    test_tree::TempTree tree;
    const fs::path directory = tree.root() / "reports", path = directory / "REPORT.TXT";
    tree.file("reports/REPORT.TXT", "the older report\r\n");
    fs::permissions(path, fs::perms(0666));
    fs::permissions(directory, fs::perms(0555));

    int32_t answer = 0;
    const bool ran = run_unprivileged<int32_t>(
        [&] { return write_report(path.string().c_str(), DisplayedResults{}, "Sat Feb  3 04:05:06 2024"); }, answer);
    fs::permissions(directory, fs::perms::owner_all);

    ASSERT_TRUE(ran);
    EXPECT_NE(answer, 0);
    EXPECT_EQ(content_of(path), "the older report\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace compare
