// Sorting and searching: value comparison, the heap sort and the searches.
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::EngineTest;

namespace {

using qrt_test::word_at;

// Builds small tables under client 6 record by record, sorts or searches them through the engine,
// and reads the records back by their one-based numbers. The sort leaves its order on the table,
// and the searches and sorted inserts that follow depend on it, so a test sorts before it asks for
// them. Sorting by heap does not keep equal keys in their old order, so two tests give the records
// tags and compare the resulting tag order with a separate model of the same algorithm. Tests that
// use a table name again close the table first, which lets the next round start unsorted.
class SortSearch : public EngineTest {
protected:
    // A table of WORD keys with a BYTE tag telling records apart.
    TableInfo *tagged(std::initializer_list<uint16_t> keys, const char *type = "WORD") {
        // These checks are EXPECT because googletest allows ASSERT in functions returning void
        // only, and this one returns the table. Both types passed here, WORD and INTEGER, are two
        // bytes wide, which the three-byte record below counts on.
        EXPECT_EQ(define(6, "K", {"Key", "Tag"}, {type, "BYTE"}), 0);
        EXPECT_EQ(OpenTable(6, "K", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "K");
        uint8_t tag = 0;
        for (uint16_t key : keys) {
            uint8_t record[3];
            std::memcpy(record, &key, 2);
            // Tags follow insertion order from 1: keys 7, 3, 7 get tags 1, 2, 3, so the two
            // records with key 7 can still be told apart after they move.
            record[2] = ++tag;
            EXPECT_EQ(TbAddRecord(t, record, 3, TB_ADD_LAST), 0);
        }
        return t;
    }
    static std::vector<uint16_t> keys(TableInfo *t) {
        std::vector<uint16_t> out;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i) out.push_back(word_at(TbGetFieldAddress(t, i, 1)));
        return out;
    }
    static std::vector<uint8_t> tags(TableInfo *t) {
        std::vector<uint8_t> out;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i)
            out.push_back(*static_cast<uint8_t *>(TbGetFieldAddress(t, i, 2)));
        return out;
    }
};

TEST_F(SortSearch, WordKeysBothWays) {
    TableInfo *t = tagged({5, 1, 3});
    EXPECT_EQ(SortTable(6, "K", TB_SORT_ASC, 1), 0);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{1, 3, 5}));
    // The table remembers the order and the number of key fields of its last sort. Later searches
    // and repeated sort requests go by these fields, not by a fresh look at the records.
    EXPECT_EQ(t->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(t->keyFieldCount, 1);
    EXPECT_EQ(TbSortTable(t, TB_SORT_DESC, 1), 0);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{5, 3, 1}));
    // An unknown table name and a null table both answer -1 here, whereas the searches answer an
    // unknown name with TB_ERR_NOT_FOUND.
    EXPECT_EQ(SortTable(6, "none", TB_SORT_ASC, 1), -1);
    EXPECT_EQ(TbSortTable(nullptr, TB_SORT_ASC, 1), -1);
}

TEST_F(SortSearch, IntegerMinusOneSortsAfterOne) {
    // The bits of minus one are compared as 65535, so they come after 1. A signed comparison would
    // put them first.
    TableInfo *t = tagged({0xFFFF, 1}, "INTEGER");
    TbSortTable(t, TB_SORT_ASC, 1);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{1, 0xFFFF}));
}

TEST_F(SortSearch, SameRequestLeavesRecordsAlone) {
    TableInfo *t = tagged({2, 1});
    TbSortTable(t, TB_SORT_ASC, 1);
    uint8_t out_of_order[3] = {0, 0, 9};
    // Writing through the record address leaves the table's sort flags as they were. The second
    // request matches them and returns 0 without sorting: the keys stay 1, 0, where a real sort
    // would give 0, 1. Code that changes keys in place therefore cannot restore the order by
    // repeating the same request.
    std::memcpy(TbGetRecordAddress(t, 2), out_of_order, 3);  // key 0 after key 1
    EXPECT_EQ(TbSortTable(t, TB_SORT_ASC, 1), 0);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{1, 0}));
}

TEST_F(SortSearch, NoneOrOneRecordOnlySetsFlags) {
    TableInfo *t = tagged({});
    EXPECT_EQ(TbSortTable(t, TB_SORT_ASC, 1), 0);
    EXPECT_EQ(t->sortOrder, TB_SORT_ASC);
    // Recording the order on an empty table does not count as a change to its data.
    EXPECT_EQ(t->modified, 0);
    // tagged() defines and opens K again, so the empty one is closed first.
    CloseTable(6, "K");
    t = tagged({4});
    EXPECT_EQ(TbSortTable(t, TB_SORT_DESC, 1), 0);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{4}));
}

// The reference: the heap sort moving whole records through record reads and
// writes, step by step as described for the engine.
std::vector<uint8_t> reference_heap_sort(std::vector<std::pair<uint16_t, uint8_t>> records, bool ascending) {
    // The comparison is strict in both directions, so of two equal keys neither precedes the
    // other. That alone settles where ties end up: a "less or equal" here would give another tag
    // order.
    auto precedes = [&](const std::pair<uint16_t, uint8_t> &a, const std::pair<uint16_t, uint8_t> &b) {
        return ascending ? a.first < b.first : a.first > b.first;
    };
    size_t n = records.size();
    // With a filler at index 0, the children of s are at 2s and 2s + 1.
    records.insert(records.begin(), {0, 0});  // 1-based
    auto sift = [&](size_t s, size_t m) {
        auto aside = records[s];
        // A node has a child inside the heap just while s is at most m / 2. The right child may
        // lie beyond m, hence the test of c < m before it is read. When the children are equal the
        // left one is taken.
        while (s <= m / 2) {
            size_t c = 2 * s;
            if (c < m && precedes(records[c], records[c + 1])) ++c;
            // An equal child also stops the descent, so the record set aside stays above it.
            if (!precedes(aside, records[c])) break;
            records[s] = records[c];
            s = c;
        }
        records[s] = aside;
    };
    // Builds the heap from the last parent up to the root. With fewer than two records the loop
    // does not run, and s is unsigned but stops at 0 before it could wrap.
    for (size_t s = n / 2; s >= 1; --s) sift(s, n);
    // Moves the root behind the shrinking heap and repairs the rest. Three equal keys tagged 1, 2,
    // 3 become 3, 2, 1 after the first swap and 2, 3, 1 after the second, so the result is 2, 3, 1
    // and not the insertion order.
    for (size_t e = n; e >= 2; --e) {
        std::swap(records[1], records[e]);
        sift(1, e - 1);
    }
    std::vector<uint8_t> order;
    for (size_t i = 1; i <= n; ++i) order.push_back(records[i].second);
    return order;
}

TEST_F(SortSearch, EqualKeysEndWhereTheHeapSortPutsThem) {
    // The fixed seed makes a failure repeatable. The generator lives outside the loop, so the
    // descending pass gets other keys than the ascending one.
    std::mt19937 gen(7);
    for (bool ascending : {true, false}) {
        std::vector<std::pair<uint16_t, uint8_t>> records;
        ASSERT_EQ(define(6, "H", {"Key", "Tag"}, {"WORD", "BYTE"}), 0);
        ASSERT_EQ(OpenTable(6, "H", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "H");
        for (uint8_t tag = 1; tag <= 200; ++tag) {
            // Eight possible keys over 200 records guarantee long runs of ties, which is what this
            // test is about.
            uint16_t key = static_cast<uint16_t>(gen() % 8);
            records.push_back({key, tag});
            // The keys are below 8, so the low byte holds the whole value and the high byte is 0.
            uint8_t record[3] = {static_cast<uint8_t>(key), 0, tag};
            TbAddRecord(t, record, 3, TB_ADD_LAST);
        }
        TbSortTable(t, ascending ? TB_SORT_ASC : TB_SORT_DESC, 1);
        EXPECT_EQ(tags(t), reference_heap_sort(records, ascending));
        CloseTable(6, "H");
    }
}

TEST(ValueCompare, EachTypeFamily) {
    // One pair of values serves three types: 0xFFFF is 65535 as WORD and INTEGER, hence greater
    // than 1, but -1 as SHORTINT, hence less.
    uint16_t w1 = 1, w2 = 0xFFFF;
    EXPECT_LT(tMemCmp(&w1, &w2, "\x04WORD", 2), 0);
    EXPECT_LT(tMemCmp(&w1, &w2, "\x07INTEGER", 2), 0);  // read unsigned
    EXPECT_GT(tMemCmp(&w1, &w2, "\x08SHORTINT", 2), 0);  // signed
    int32_t l1 = -5, l2 = 3;
    EXPECT_EQ(tMemCmp(&l1, &l2, "\x04LONG", 4), -1);
    double d1 = 2.5, d2 = 2.5;
    // The type name carries its length in the first byte. The literal is split because D is a
    // hexadecimal digit and would otherwise be read as part of the escape; the same goes for names
    // starting with B or C.
    EXPECT_EQ(tMemCmp(&d1, &d2, "\x06" "DOUBLE", 8), 0);
    float f1 = 1.5f, f2 = -1.0f;
    EXPECT_EQ(tMemCmp(&f1, &f2, "\x06SINGLE", 4), 1);
    EXPECT_EQ(tMemCmp("abc", "abd", "\x09" "CSTRING20", 20), -1);
    EXPECT_EQ(tMemCmp("abcX", "abcY", "\x09" "CSTRING03", 3), 0);  // bounded by the size
    uint8_t b1 = 200, b2 = 100;
    EXPECT_GT(tMemCmp(&b1, &b2, "\x04" "BYTE", 1), 0);
    // As a signed character 200 is -56, which is less than 100, so the result turns round against
    // BYTE.
    EXPECT_LT(tMemCmp(&b1, &b2, "\x04" "CHAR", 1), 0);  // signed characters
    // A result of 0 for BOOLEAN does not mean that the values are equal: here they are 200 and
    // 100.
    EXPECT_EQ(tMemCmp(&b1, &b2, "\x07" "BOOLEAN", 1), 0);  // never compared
}

TEST(ValueCompare, LengthPrefixedTextAndThePercentRule) {
    EXPECT_LT(sstrcmp("\x03" "abc", "\x03" "abd"), 0);
    EXPECT_LT(sstrcmp("\x03" "abc", "\x04" "abcd"), 0);
    EXPECT_GT(sstrcmp("\x04" "abcd", "\x03" "abc"), 0);
    // The percent sign in the right-hand text matches the z opposite it. Such a match is no true
    // equality, which matters to a sort that relies on a consistent order.
    EXPECT_EQ(sstrcmp("\x04" "abcz", "\x04" "abc%"), 0);
    EXPECT_NE(sstrcmp("\x05" "abcde", "\x04" "abc%"), 0);  // lengths must agree
    EXPECT_NE(sstrcmp("\x03" "ABC", "\x03" "abc"), 0);     // case counts
}

TEST_F(SortSearch, RefSearchFindsTheFirstOfAnEqualRun) {
    TableInfo *t = tagged({1, 2, 2, 2, 3});
    // The descending sort first makes the ascending one a real change of order, not a repeated
    // request. The keys end as 1, 2, 2, 2, 3.
    TbSortTable(t, TB_SORT_DESC, 1);
    TbSortTable(t, TB_SORT_ASC, 1);
    uint8_t key[3] = {2, 0, 0};
    EXPECT_EQ(TbSearchRef(t, 1, key), 2);
    uint8_t missing[3] = {9, 0, 0};
    EXPECT_EQ(TbSearchRef(t, 1, missing), 0);
    // The lower-level search need not land on the first of the equal records; here it is held only
    // to a record number of at least 2. Code that needs the start of the run has to use
    // TbSearchRef.
    EXPECT_EQ(_stSearchRef(t, 1, key) >= 2, true);
}

TEST_F(SortSearch, KeySearchCopiesTheRecord) {
    TableInfo *t = tagged({10, 20, 30});
    TbSortTable(t, TB_SORT_ASC, 1);
    uint8_t key[3] = {20, 0, 0};
    // The odd starting value shows that the search writes the number itself, both on a hit and, as
    // 0, on a miss.
    uint16_t recno = 99;
    EXPECT_EQ(TbSearchKey(t, 1, key, &recno), 0);
    EXPECT_EQ(recno, 2);
    // The found record is copied over the key, so the buffer must have room for a whole record and
    // not just for the key field. On a miss it is left alone, as the 77 below shows.
    EXPECT_EQ(key[2], 2);  // the stored tag came into the key buffer
    uint8_t missing[3] = {25, 0, 77};
    EXPECT_EQ(TbSearchKey(t, 1, missing, &recno), TB_ERR_NOT_FOUND);
    EXPECT_EQ(recno, 0);
    EXPECT_EQ(missing[2], 77);
    EXPECT_EQ(SearchKey(6, "K", 1, key, &recno), 0);
    EXPECT_EQ(SearchKey(6, "none", 1, key, &recno), TB_ERR_NOT_FOUND);
}

TEST_F(SortSearch, SequentialSearchOnUnsortedTables) {
    TableInfo *t = tagged({7, 3, 7});
    uint8_t key[3] = {7, 0, 0};
    // Without a sort order the search goes from the front, so the first 7 is found although 3
    // stands between the two.
    EXPECT_EQ(TbSearchRef(t, 1, key), 1);
    uint16_t recno = 0;
    EXPECT_EQ(TbSearchKey(t, 1, key, &recno), 0);
    EXPECT_EQ(recno, 1);
    EXPECT_EQ(_stSearchRef(t, 1, key), 0);  // no sort order: the binary form finds nothing
}

TEST_F(SortSearch, EmptyTables) {
    TableInfo *t = tagged({});
    uint8_t key[3] = {1, 0, 0};
    EXPECT_EQ(TbSearchRef(t, 1, key), 0);
    // Starts at 5 so that the 0 expected after the failed search must have been written by it.
    uint16_t recno = 5;
    EXPECT_EQ(TbSearchKey(t, 1, key, &recno), TB_ERR_NOT_FOUND);
    EXPECT_EQ(recno, 0);
    EXPECT_EQ(SearchKey(6, "K", 1, key, &recno), TB_ERR_NOT_FOUND);
}

TEST_F(SortSearch, InsertionPositions) {
    TableInfo *t = tagged({10, 20, 30});
    TbSortTable(t, TB_SORT_ASC, 1);
    uint8_t smaller[3] = {5, 0, 0}, between[3] = {25, 0, 0}, larger[3] = {40, 0, 0};
    // The answer is a neighbouring record, not a final place: 5 belongs before record 1, while 25
    // belongs after record 2 and 40 after record 3. Whoever inserts must still compare with that
    // record to choose the side, as the sorted add below does for 5.
    EXPECT_EQ(_stSearchInsPos(t, 1, smaller), 1);
    EXPECT_EQ(_stSearchInsPos(t, 1, between), 2);
    EXPECT_EQ(_stSearchInsPos(t, 1, larger), 3);
    EXPECT_EQ(TbAddRecord(t, smaller, 3, TB_ADD_SORTED), 0);
    EXPECT_EQ(keys(t), (std::vector<uint16_t>{5, 10, 20, 30}));
}

TEST_F(SortSearch, FieldSearchByName) {
    tagged({4, 8, 8});
    uint8_t tag = 3;
    uint16_t recno = 0;
    // Takes the bare field value, not a record image, and finds the field name whatever its case:
    // "tag" for Tag here and "KEY" for Key below. The table is unsorted and the field is not the
    // first, so no key order is needed.
    EXPECT_EQ(SearchRecord(6, "K", "tag", &tag, 0, &recno), 0);
    EXPECT_EQ(recno, 3);
    EXPECT_EQ(SearchRecord(6, "K", "NoSuchField", &tag, 0, &recno), TB_ERR_NOT_FOUND);
    EXPECT_EQ(recno, 0);
    uint16_t key = 9;
    EXPECT_EQ(_sqSearchRecord(6, "K", "KEY", &key, 0, &recno), TB_ERR_NOT_FOUND);
}

// Text keys with equal ones among them, bytes above 127 and fields filled
// to their end without a NUL: the order, ties included, is the heap sort's
// on the keys' order as the field comparison gives it.
TEST_F(SortSearch, EqualTextKeysEndWhereTheHeapSortPutsThem) {
    // Two names share their first eight characters, so a comparison that stopped there would see
    // false ties. The last name fills all 16 bytes, and the empty one must come first.
    const std::vector<std::string> names = {"A", "AB", "ABCDEFGH", "ABCDEFGHIJ", "\xE9T\xC9", "", "ABCDEFGHIJKLMNOP"};
    const std::vector<std::string> paths = {"\\", "\\X\\", "\\X\\Y\\", "\xFF"};
    for (bool ascending : {true, false}) {
        ASSERT_EQ(define(6, "T", {"Name", "Path", "Tag"}, {"CSTRING16", "CSTRING8", "BYTE"}), 0);
        ASSERT_EQ(OpenTable(6, "T", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "T");
        std::mt19937 gen(5);
        std::vector<std::pair<std::string, std::string>> keys;
        // Seven names and four paths make at most 28 different keys, so 200 records must contain
        // ties.
        for (uint8_t tag = 1; tag <= 200; ++tag) {
            char record[25] = {0};
            const std::string &name = names[gen() % names.size()], &path = paths[gen() % paths.size()];
            std::memcpy(record, name.data(), name.size());  // 16 characters fill the field
            std::memcpy(record + 16, path.data(), path.size());
            // The tag follows the 16 bytes of name and 8 of path, at offset 24.
            record[24] = static_cast<char>(tag);
            ASSERT_EQ(TbAddRecord(t, record, 25, TB_ADD_LAST), 0);
            keys.push_back({name, path});
        }
        // Each key's place among the distinct keys (std::string orders bytes unsigned, as strncmp does).
        std::vector<std::pair<std::string, std::string>> distinct = keys;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::vector<std::pair<uint16_t, uint8_t>> ranked;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The model sorts numbers, so each text pair is replaced by its place among the
            // distinct pairs. Equal pairs get the same number and stay ties: if only ("A", "\\")
            // and ("AB", "\\") occurred, they would become 0 and 1 wherever they stood.
            auto place = std::lower_bound(distinct.begin(), distinct.end(), keys[i]) - distinct.begin();
            ranked.push_back({static_cast<uint16_t>(place), static_cast<uint8_t>(i + 1)});
        }
        // Two key fields, name before path, which is also how std::pair compares. The tag takes no
        // part in the order.
        ASSERT_EQ(TbSortTable(t, ascending ? TB_SORT_ASC : TB_SORT_DESC, 2), 0);
        std::vector<uint8_t> sorted_tags;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i)
            sorted_tags.push_back(*static_cast<uint8_t *>(TbGetFieldAddress(t, i, 3)));
        EXPECT_EQ(sorted_tags, reference_heap_sort(ranked, ascending));
        CloseTable(6, "T");
    }
}

// No two keys equal: the one sorted order, both ways.
TEST_F(SortSearch, DistinctTextKeysSortBothWays) {
    for (bool ascending : {true, false}) {
        ASSERT_EQ(define(6, "D", {"Name"}, {"CSTRING8"}), 0);
        ASSERT_EQ(OpenTable(6, "D", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "D");
        std::vector<std::string> expected;
        std::mt19937 gen(9);
        // The numbers are sorted as text, so "10" comes before "2".
        for (int i = 0; i < 300; ++i) expected.push_back(std::to_string(i));
        std::shuffle(expected.begin(), expected.end(), gen);
        for (const std::string &name : expected) {
            char record[8] = {0};
            std::memcpy(record, name.data(), name.size());
            ASSERT_EQ(TbAddRecord(t, record, 8, TB_ADD_LAST), 0);
        }
        ASSERT_EQ(TbSortTable(t, ascending ? TB_SORT_ASC : TB_SORT_DESC, 1), 0);
        std::sort(expected.begin(), expected.end());
        if (!ascending) std::reverse(expected.begin(), expected.end());
        // With no ties there is one right answer, so std::sort can serve as the reference. Names
        // have at most three characters in an eight-byte field, which leaves the NUL that
        // std::string needs to find the end.
        for (uint16_t i = 1; i <= 300; ++i)
            ASSERT_EQ(std::string(static_cast<const char *>(TbGetRecordAddress(t, i))), expected[i - 1u]) << i;
        CloseTable(6, "D");
    }
}

TEST_F(SortSearch, TwoKeyTextSortMatchesStdSort) {
    ASSERT_EQ(define(6, "F", {"Name", "Path"}, {"CSTRING16", "CSTRING16"}), 0);
    ASSERT_EQ(OpenTable(6, "F", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(6, "F");
    std::mt19937 gen(3);
    std::vector<std::pair<std::string, std::string>> expected;
    // Pairs may repeat, but the zeroed buffer makes records with equal pairs identical byte for
    // byte. Where ties land cannot be seen, and std::sort is enough as a reference.
    for (int i = 0; i < 500; ++i) {
        char record[32] = {0};
        std::string name = "N" + std::to_string(gen() % 20), path = "\\D" + std::to_string(gen() % 50);
        std::snprintf(record, 16, "%s", name.c_str());
        std::snprintf(record + 16, 16, "%s", path.c_str());
        TbAddRecord(t, record, 32, TB_ADD_LAST);
        expected.push_back({name, path});
    }
    TbSortTable(t, TB_SORT_ASC, 2);
    std::sort(expected.begin(), expected.end());
    for (uint16_t i = 1; i <= 500; ++i) {
        const char *record = static_cast<const char *>(TbGetRecordAddress(t, i));
        ASSERT_EQ(std::string(record), expected[i - 1].first);
        ASSERT_EQ(std::string(record + 16), expected[i - 1].second);
    }
}

}  // namespace

namespace {

// Real keys with NaNs among them: a NaN sorts after every number in
// ascending order and before them in descending order, and every number is
// found again by the binary search and kept in order by sorted inserts.
template <typename Real>
void sort_with_nans(const char *type) {
    std::vector<TbName> f = qrt_test::slots({"Key", "Tag"}), ty = qrt_test::slots({type, "WORD"});
    for (int32_t order : {TB_SORT_ASC, TB_SORT_DESC}) {
        ASSERT_EQ(DefineTable(6, "R", nullptr, 0, 2, f.data(), ty.data(), 1, 0, 0), 0);
        ASSERT_EQ(OpenTable(6, "R", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "R");
        // The record size is taken from the table because the key's width differs between the
        // types. The WORD tag is the last field, so it always starts two bytes before the end.
        const size_t size = t->recordSize;
        std::mt19937 gen(11);
        for (uint16_t i = 1; i <= 5000; ++i) {
            std::vector<uint8_t> record(size);
            // About a quarter of the keys are NaN. The rest fall on 1000 values, so equal numbers
            // occur too.
            Real key = gen() % 4 == 0 ? std::numeric_limits<Real>::quiet_NaN()
                                      : static_cast<Real>(gen() % 1000);
            std::memcpy(record.data(), &key, sizeof key);
            std::memcpy(record.data() + size - 2, &i, 2);
            ASSERT_EQ(TbAddRecord(t, record.data(), static_cast<int32_t>(size), TB_ADD_LAST), 0);
        }
        ASSERT_EQ(TbSortTable(t, order, 1), 0);
        std::vector<uint8_t> nan_record(size);
        Real nan = std::numeric_limits<Real>::quiet_NaN();
        std::memcpy(nan_record.data(), &nan, sizeof nan);
        // Added after the sort, since a sorted insert needs the order already on the table. The
        // walk below then also checks that this NaN joined the others.
        ASSERT_EQ(TbAddRecord(t, nan_record.data(), static_cast<int32_t>(size), TB_ADD_SORTED), 0);
        bool seen_nan = false, seen_number = false;
        Real last = 0;
        for (uint16_t i = 1; i <= TbGetNbRecs(t); ++i) {
            Real key;
            std::memcpy(&key, TbGetRecordAddress(t, i), sizeof key);
            if (std::isnan(key)) {
                // Ascending: NaNs only after the numbers; descending: only before.
                ASSERT_TRUE(order == TB_SORT_ASC || !seen_number) << type << " record " << i;
                seen_nan = true;
                continue;
            }
            ASSERT_TRUE(order == TB_SORT_DESC || !seen_nan) << type << " record " << i;
            // Before the first number, last holds only its initial 0, and a descending table
            // starting at 999 would wrongly fail 0 >= 999.
            if (seen_number) {
                ASSERT_TRUE(order == TB_SORT_ASC ? last <= key : last >= key) << i;
            }
            seen_number = true;
            last = key;
            // The stored record itself serves as the key. Equal numbers occur, so the search may
            // answer with another record, and the check compares the key values instead of the
            // record numbers. NaNs never get here, which matters because a NaN would fail the
            // comparison even with itself.
            uint16_t found = static_cast<uint16_t>(TbSearchRef(t, 1, TbGetRecordAddress(t, i)));
            ASSERT_NE(found, 0) << type << " key " << key;
            Real found_key;
            std::memcpy(&found_key, TbGetRecordAddress(t, found), sizeof found_key);
            ASSERT_EQ(found_key, key);
        }
        CloseTable(6, "R");
    }
}

TEST_F(SortSearch, NanKeysHaveAFixedPlace) {
    // A failed ASSERT leaves just the helper, so the remaining types are still run.
    sort_with_nans<float>("FLOAT");
    sort_with_nans<double>("DOUBLE");
    sort_with_nans<float>("REAL");  // its first four bytes, read as a float
}

TEST_F(SortSearch, EmptyTextKeysSortFirst) {
    ASSERT_EQ(define(6, "E", {"Name"}, {"CSTRING10"}), 0);
    ASSERT_EQ(OpenTable(6, "E", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(6, "E");
    // The empty name occurs twice, so the test also shows that both are kept.
    for (const char *name : {"", "b", "", "a"}) {
        char record[10] = {0};
        std::snprintf(record, sizeof record, "%s", name);
        TbAddRecord(t, record, 10, TB_ADD_LAST);
    }
    EXPECT_EQ(SortTable(6, "E", TB_SORT_ASC, 1), 0);
    std::vector<std::string> names;
    for (uint16_t i = 1; i <= 4; ++i) names.push_back(static_cast<const char *>(TbGetRecordAddress(t, i)));
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "a", "b"}));
}

// The record comparisons called directly, on the types the other tests do
// not reach: each case is a left and a right image of one field.
TEST_F(SortSearch, RecordComparisonsByType) {
    auto real6 = [](float f) {
        std::string bytes(6, '\x7F');  // the last two bytes take no part
        std::memcpy(&bytes[0], &f, 4);
        return bytes;
    };
    struct Case {
        const char *type;
        // Images with a NUL inside are built with an explicit length, or the string would end
        // there. A PSTRING3 image is a length byte and three characters; a length byte of 200 is
        // compared as if it said 3, so "abc" is equal and "abd" greater.
        std::string left, right;
        // Only the sign is fixed, not the size of the difference, so results are reduced to -1, 0
        // or 1 before they are compared.
        int sign;  // of the comparison, left against right
    } cases[] = {
        {"REAL", real6(1.5f), real6(2.5f), -1},
        {"REAL", real6(-1.0f), real6(-2.0f), 1},
        {"REAL", real6(3.0f), real6(3.0f), 0},
        {"BUFFBYTE4", std::string("ab\0z", 4), std::string("ab\0y", 4), 0},  // ends at the NUL
        {"BUFFBYTE4", "abcd", "abce", -1},
        {"BUFFBYTE4", "\xE0" "bcd", "abcd", 1},  // bytes compare unsigned
        {"PSTRING3", std::string("\x02" "ab\0", 4), std::string("\x03" "abc", 4), -1},
        {"PSTRING3", std::string("\x03" "abz", 4), std::string("\x03" "ab%", 4), 0},
        {"PSTRING3", "\xC8" "abc", "\x03" "abc", 0},  // a length byte past the field
        {"PSTRING3", "\xC8" "abd", "\x03" "abc", 1},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(define(6, "C", {"Key"}, {c.type}), 0) << c.type;
        ASSERT_EQ(OpenTable(6, "C", TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(6, "C");
        // The engine gets these images as raw pointers, so they must be exactly as long as a
        // record of the type.
        ASSERT_EQ(t->recordSize, c.left.size()) << c.type;
        // The right image becomes record 1 because CmpNbRecords compares an image with a stored
        // record given by number.
        ASSERT_EQ(TbAddRecord(t, c.right.data(), t->recordSize, TB_ADD_LAST), 0);
        auto sign = [](int32_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
        const char *l = c.left.data(), *r = c.right.data();
        std::string what = std::string(c.type) + " case " + std::to_string(&c - cases);
        EXPECT_EQ(sign(CmpRecords(t, 1, l, r, 0)), c.sign) << what;
        EXPECT_EQ(sign(TbCmpRecords(t, 1, l, r, 0)), c.sign) << what;
        EXPECT_EQ(sign(CmpNbRecords(t, 1, l, 1, 0)), c.sign) << what;
        // SortRecords answers 1 when the left image comes strictly first in the order asked for.
        // For 1.5 against 2.5 that is 1 ascending and 0 descending; equal images give 0 both ways.
        EXPECT_EQ(SortRecords(t, 1, TB_SORT_ASC, l, r), c.sign < 0 ? 1 : 0) << what;
        EXPECT_EQ(SortRecords(t, 1, TB_SORT_DESC, l, r), c.sign > 0 ? 1 : 0) << what;
        EXPECT_EQ(SortRecords(t, 1, TB_SORT_NONE, l, r), 0) << what;
        CloseTable(6, "C");
    }
    // This -1 for a null table looks the same as "less", so a caller cannot tell the two apart.
    EXPECT_EQ(TbCmpRecords(nullptr, 1, "a", "b", 0), -1);
}

// Length-prefixed text keys (whose percent rule makes no total order) are
// sorted by comparing the records themselves.
TEST_F(SortSearch, LengthPrefixedKeysSortRecordAgainstRecord) {
    ASSERT_EQ(define(6, "P", {"Key"}, {"STRING2"}), 0);
    ASSERT_EQ(OpenTable(6, "P", TB_OPEN_NEW), 0);
    TableInfo *t = GetTableInfo(6, "P");
    // STRING2 takes three bytes, a length and two characters. A one-character literal supplies the
    // third byte with its own closing NUL.
    for (const char *key : {"\x01" "b", "\x01" "a", "\x02" "b%", "\x01" "c", "\x02" "ab"})
        TbAddRecord(t, key, 3, TB_ADD_LAST);
    EXPECT_EQ(TbSortTable(t, TB_SORT_ASC, 1), 0);
    std::vector<std::string> keys;
    for (uint16_t i = 1; i <= 5; ++i) {
        const char *key = static_cast<const char *>(TbGetRecordAddress(t, i));
        // Takes the text by its length byte, since nothing marks its end inside the record.
        keys.push_back(std::string(key + 1, static_cast<size_t>(key[0])));
    }
    // Characters decide before lengths: "ab" precedes the shorter "b", while "b" precedes "b%",
    // which begins with it.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "ab", "b", "b%", "c"}));
}

}  // namespace
