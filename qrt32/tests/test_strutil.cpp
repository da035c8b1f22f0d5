// The string utilities.
#include "test_support.h"
#include "platform/platform.h"

#include <string>
#include <thread>

namespace {

TEST(StrPas, GivesLengthPrefixedText) {
    char *out = strPas("ABC");
    // The literal is split after \x03 because a hex escape takes in the hex digits that follow,
    // and A, B and C are hex digits. Five bytes are compared: the length 3, the text and a
    // terminating zero.
    EXPECT_EQ(std::string(out, 5), std::string("\x03" "ABC\0", 5));
    EXPECT_EQ(strPas("")[0], 0);
    EXPECT_EQ(strPas(nullptr)[0], 0);
}

TEST(StrPas, LongTextIsCutToTheBuffer) {
    std::string text(3000, 'x');
    char *out = strPas(text.c_str());
    // The text starts after the length byte, so 1 + 1022 + 1 for the closing zero makes 1024
    // bytes.
    EXPECT_EQ(std::strlen(out + 1), 1022u);
}

TEST(StrPas, EachThreadHasItsOwnBuffer) {
    char *mine = strPas("MAIN");
    std::thread other([] {
        for (int i = 0; i < 1000; ++i) strPas("WORKER THREAD TEXT");
    });
    // The worker must finish before the check, so that its 1000 calls have had their chance to
    // overwrite the main thread's text.
    other.join();
    EXPECT_STREQ(mine + 1, "MAIN");
}

TEST(StrpCopy, CopiesWhatTheLengthCounts) {
    char out[16];
    EXPECT_STREQ(strpCopy(out, "\x03" "ABC"), "ABC");
    EXPECT_STREQ(strpCopy(out, "\x02" "ABC"), "AB");
    // A length byte larger than the text: copied unchanged.
    const char implausible[] = {9, 'A', 0};
    strpCopy(out, implausible);
    EXPECT_EQ(std::string(out, 3), std::string(implausible, 3));
}

TEST(StrCpy, KeepsTheForm) {
    char out[16];
    EXPECT_EQ(std::string(strcpy__(out, "\x02" "ABCD"), 4), std::string("\x02" "AB\0", 4));
    EXPECT_STREQ(strcpy__(out, "plain"), "plain");
}

TEST(StrICmp, IgnoresCaseAndForm) {
    EXPECT_EQ(stricmp__("abc", "\x03" "ABC"), 0);
    EXPECT_LT(stricmp__("abc", "abd"), 0);
    EXPECT_GT(stricmp__("b", "A"), 0);
}

TEST(StrUtil, UpperCaseNewStrMinPtrAdd) {
    char text[] = "mixed Case 9";
    EXPECT_STREQ(UpperCase(text), "MIXED CASE 9");
    char *copy = _NewStr("copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "copy");
    platform::block_free(copy);
    // Empty and null text give a null pointer instead of an empty block, so null here does not
    // mean a failed allocation.
    EXPECT_EQ(_NewStr(""), nullptr);
    EXPECT_EQ(_NewStr(nullptr), nullptr);
    EXPECT_EQ(Min(5, 5), 5);
    EXPECT_EQ(Min(-1, 2), -1);
    EXPECT_EQ(MinI(3, -7), -7);
    char buffer[8];
    EXPECT_EQ(PtrAdd(buffer, 5), buffer + 5);
    EXPECT_EQ(PtrAdd(buffer + 5, -5), buffer);
}

}  // namespace
