// Names as shown on a terminal or in a pipe: as they are, or quoted as git
// quotes paths.
#include "compare/name_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NameText, OnlyNamesThatNeedItAreQuotedAndEveryByteIsSaid) {
    const struct {
        std::string name;
        char separator;
        // When false, bytes above 0x7f are taken as letters and pass through raw, even inside
        // quotes; when true, bytes that form no valid sequence come out in octal, so 0xff 0xfe
        // becomes \377\376.
        bool utf8;
        std::string shown;
    } cases[] = {
        {"sub/plain name.txt", '/', true, "sub/plain name.txt"},
        {"caf\xc3\xa9/\xe2\x82\xac\xf0\x9f\x98\x80", '/', true, "caf\xc3\xa9/\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"a\033]0;x\a", '/', true, "\"a\\033]0;x\\a\""},
        {"\a\b\t\n\v\f\r\"\\", '/', true, "\"\\a\\b\\t\\n\\v\\f\\r\\\"\\\\\""},
        {std::string("\x01\x1f\x7f", 3), '/', true, "\"\\001\\037\\177\""},
        {std::string("nul\0", 4), '/', true, "\"nul\\000\""},
        {"\xff\xfe", '/', true, "\"\\377\\376\""},
        {"\xc3", '/', true, "\"\\303\""},                      // cut short
        {"\xc0\xaf", '/', true, "\"\\300\\257\""},             // overlong "/"
        {"\xed\xa0\x80", '/', true, "\"\\355\\240\\200\""},    // a surrogate
        {"\xf4\x90\x80\x80", '/', true, "\"\\364\\220\\200\\200\""},  // above U+10FFFF
        {"\xe9t\xe9", '\\', false, "\xe9t\xe9"},               // a code page's letters
        {"\\SUB\\DIR\\", '\\', true, "\\SUB\\DIR\\"},
        {"\\SUB\033\\", '\\', true, "\"\\\\SUB\\033\\\\\""},
        {"a\\b", '/', true, "\"a\\\\b\""},
        {"\xe9\n", '\\', false, "\"\xe9\\n\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(compare::shown_name(c.name, c.separator, c.utf8), c.shown) << c.shown;
}

TEST(NameText, Utf8IsCheckedStrictly) {
    EXPECT_TRUE(compare::is_utf8(""));
    // The edges of each sequence length: U+007F, U+0080, U+07FF, U+0800, U+FFFF, U+10000 and
    // U+10FFFF.
    EXPECT_TRUE(compare::is_utf8("\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"));
    // In order: a lone continuation byte, overlong forms of U+007F and U+07FF, the surrogate
    // U+DFFF, an overlong U+FFFF, a lead byte past U+10FFFF, a sequence cut short and a wrong
    // second byte.
    for (const char *bad : {"\x80", "\xc1\xbf", "\xe0\x9f\xbf", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf", "\xf5\x80\x80\x80",
                            "\xe2\x82", "\xe2\x28\xac"})
        EXPECT_FALSE(compare::is_utf8(bad)) << bad;
}

}  // namespace
