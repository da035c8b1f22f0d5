// Type names, their codes and sizes, and the record layout they give.
#include "test_support.h"

#include <string>

namespace {

// Builds the length-prefixed form of a name: "WORD" becomes a byte of value 4 and then its four
// letters. The length must fit in one char; the longest name below has 11 characters.
std::string prefixed(const std::string &name) {
    return std::string(1, static_cast<char>(name.size())) + name;
}

struct SizeCase {
    const char *type;
    int32_t size;
};

TEST(TypeSize, EveryListedNameInBothForms) {
    // STRING80 and PSTRING12 take one byte more than their number, 81 and 13, while CSTRING20
    // takes exactly 20. A CSTRING suffix without digits gives 0, not an error.
    const SizeCase cases[] = {
        {"LONG", 4},       {"LONGINT", 4},     {"LONGITUDE", 4}, {"WORD", 2},
        {"INTEGER", 2},    {"BYTE", 1},        {"CSTRING256", 256}, {"CSTRING20", 20},
        {"CSTRINGX", 0},   {"STRING80", 81},   {"PSTRING12", 13}, {"BUFFBYTE21", 21},
        {"CHAR", 1},       {"REAL", 6},        {"DOUBLE", 8},    {"SINGLE", 4},
        {"FLOAT", 4},      {"SHORTINT", 2},    {"BOOLEAN", 1},   {"CSTRING  12", 12},
        {"AAK", TB_ERR_BAD_TYPE},  // letters summing to 205
        {"CSX", TB_ERR_BAD_TYPE},  // code 234 matching no letter rule
        {"ZZZ", TB_ERR_BAD_TYPE},  // above 249
        {"AB", TB_ERR_BAD_TYPE},   // shorter than three letters
    };
    for (const SizeCase &c : cases) {
        EXPECT_EQ(GetTypeSize(c.type), c.size) << c.type;
        EXPECT_EQ(GetTypeSize(prefixed(c.type).c_str()), c.size) << "prefixed " << c.type;
    }
}

TEST(TypeSize, SuffixReadsAtMostSevenCharacters) {
    // The suffix has eight digits, so the final 8 is dropped.
    EXPECT_EQ(GetTypeSize("CSTRING12345678"), 1234567);
    EXPECT_EQ(GetTypeSize("CSTRING"), 0);
    EXPECT_EQ(GetTypeSize(nullptr), TB_ERR_BAD_TYPE);
}

TEST(CalculateSize, OffsetsFollowFieldOrder) {
    std::vector<TbName> types(4);
    std::memset(types.data(), 0, types.size() * sizeof(TbName));
    std::snprintf(types[0], TB_NAME_SLOT, "%s", "WORD");
    std::snprintf(types[1], TB_NAME_SLOT, "%s", "LONG");
    std::snprintf(types[2], TB_NAME_SLOT, "%s", "CSTRING16");
    int32_t offsets[3], sizes[3];
    // Offsets are running sums without alignment gaps: 0, 2, then 2 + 4 = 6, and 6 + 16 gives the
    // record size 22.
    EXPECT_EQ(CalculateSize(types.data(), offsets, sizes, 3), 22);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 2);
    EXPECT_EQ(offsets[2], 6);
    EXPECT_EQ(sizes[2], 16);
    // The arrays hold three entries, so a count of 2501 has to be turned down before they are
    // filled.
    EXPECT_EQ(CalculateSize(types.data(), offsets, sizes, 2501), 0);
}

}  // namespace
