// The sort of long lists on several threads gives a plain sort's order.
#include "compare/file_list.h"
#include "compare/parallel_sort.h"
#include "result_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;

TEST(ParallelSort, RunsArePowersOfTwoUpToEightAndOneForShortVectors) {
    struct Case {
        size_t count;
        unsigned processors, runs;
    } cases[] = {
        {kParallelSortFrom - 1, 16, 1}, {kParallelSortFrom, 0, 1}, {kParallelSortFrom, 1, 1},
        {kParallelSortFrom, 2, 2},      {1000000, 3, 2},           {1000000, 7, 4},
        {1000000, 15, 8},               {1000000, 64, 8},
    };
    for (const Case &c : cases) EXPECT_EQ(sort_runs(c.count, c.processors), c.runs) << c.count << " on " << c.processors;
}

// Counts that split unevenly, many equal keys told apart by their place.
TEST(ParallelSort, GivesThePlainSortsOrder) {
    for (size_t count : {kParallelSortFrom, size_t{100003}}) {
        std::mt19937 random(7);
        std::vector<std::pair<uint32_t, uint32_t>> items(count), expected;
        for (uint32_t i = 0; i < count; ++i) items[i] = {static_cast<uint32_t>(random() % 500), i};
        std::shuffle(items.begin(), items.end(), random);
        expected = items;
        std::sort(expected.begin(), expected.end());
        parallel_sort(items, [](const auto &a, const auto &b) { return a < b; });
        EXPECT_EQ(items, expected) << count << " items";
    }
}

// A list past the table's limit: names alike in their first twelve bytes,
// names in several directories, names equal but for the place they were
// added in, all in the order name, directory, place added.
TEST(ParallelSort, ALongFileListSortsByNameDirectoryAndPlaceAdded) {
    std::mt19937 random(3);
    const char *directories[] = {"\\", "\\A\\", "\\A\\B\\", "\\Z\\"};
    std::vector<std::tuple<std::string, std::string, int32_t>> added;
    FileList list;
    for (int32_t n = 0; n < 90000; ++n) {
        const std::string name = (random() % 2 ? "SAME-PREFIX-" : "") + std::to_string(random() % 3000) + ".TXT";
        const std::string directory = directories[random() % 4];
        list.add(file_record({name.c_str(), directory.c_str(), 1000, 10, n}));
        added.emplace_back(name, directory, n);
    }
    list.sort();
    std::sort(added.begin(), added.end());
    ASSERT_EQ(list.size(), added.size());
    for (uint32_t p = 1; p <= list.size(); ++p) {
        const auto &want = added[p - 1];
        ASSERT_EQ(std::string(list.name(p)), std::get<0>(want)) << p;
        ASSERT_EQ(std::string(list.directory(p)), std::get<1>(want)) << p;
        ASSERT_EQ(list.crc(p), std::get<2>(want)) << p;
    }
}

}  // namespace
}  // namespace compare
