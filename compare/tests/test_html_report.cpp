// The HTML report's page: its data against the findings it was given, the
// escaping that keeps every name text, and the policy's hashes.
#include "compare/html_page_text.h"
#include "compare/html_report.h"
#include "compare/json_text.h"
#include "compare/sha256.h"
#include "result_fixture.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace compare {
namespace {

using namespace testing_fixture;

// Writes the digest as lower-case hex, high nibble first, so a byte 0xe3 becomes "e3" and the
// result compares directly with the digests as they are usually printed.
std::string hex(const Sha256Digest &digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

// Padding adds one byte and an 8-byte length, so 55 bytes just fill a 64-byte block (55 + 1 + 8),
// 56 spill into a second one, and 64 leave a last block of padding alone. The 1000-byte message
// runs over many blocks.
TEST(Sha256, KnownDigestsAcrossThePaddingBoundaries) {
    const struct {
        std::string message;
        const char *digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    // The length names a failing case, as most messages differ only in that.
    for (const auto &c : cases) EXPECT_EQ(hex(sha256(c.message)), c.digest) << c.message.size() << " bytes";
}

TEST(HtmlReport, ScriptSafeEscapesWhatCouldEndTheElement) {
    // The literals for U+2028 and U+2029 are split after the last byte because a hex escape takes
    // every hex digit that follows: "\xa8b" would be read as one escape.
    const struct {
        std::string in, out;
    } cases[] = {
        {"\"</script><script>x()</script>\"", "\"\\u003c/script\\u003e\\u003cscript\\u003ex()\\u003c/script\\u003e\""},
        {"\"<!--&amp;-->\"", "\"\\u003c!--\\u0026amp;--\\u003e\""},
        {"\"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\"", "\"a\\u2028b\\u2029c\""},
        // Other characters of the same lead byte stay as they are.
        {"\"\xe2\x80\xa7\xe2\x82\xac\xc3\xa9\"", "\"\xe2\x80\xa7\xe2\x82\xac\xc3\xa9\""},
    };
    for (const auto &c : cases) EXPECT_EQ(script_safe(c.in), c.out);
}

// The text between `<script ... id="ID">` and its end.
std::string data_block(const std::string &page, const std::string &id) {
    // The attributes must appear in exactly this order and spacing, or the block counts as absent.
    const std::string start = "<script type=\"application/json\" id=\"" + id + "\">";
    const size_t from = page.find(start);
    // A marker instead of an empty string, so the failing comparison shows which block was absent.
    if (from == std::string::npos) return "(no block " + id + ")";
    const size_t begin = from + start.size();
    // The block ends at the first "</script>", as it does for a browser, so an unescaped one in
    // the data would cut it short here too.
    return page.substr(begin, page.find("</script>", begin) - begin);
}

// Case-sensitive, and moves on by one character after a hit, so overlapping hits count as well.
size_t occurrences(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A finished page with its three data blocks already cut out of it.
struct Page {
    std::string text;
    std::string findings, directories, summary;
};

// Builds the page in the order the writer needs: begin(), one finding() per finding, then end().
// The blocks are cut only from the joined text, since a block may be opened by one call and closed
// by a later one.
Page page_of(const HtmlSummary &summary, const std::vector<HtmlFinding> &findings) {
    HtmlPage page(summary);
    Page p;
    p.text = page.begin();
    for (const HtmlFinding &f : findings) p.text += page.finding(f);
    p.text += page.end();
    p.findings = data_block(p.text, "findings");
    p.directories = data_block(p.text, "directories");
    p.summary = data_block(p.text, "summary");
    return p;
}

// A row is directory number, name, code, master side, slave side. A side is [size, mtime, crc], or
// 0 where there is no file. Directories are numbered as they first appear: "sub/" is 0, "" is 1,
// and the third row uses 0 again.
TEST(HtmlReport, DataHoldsEachFindingWithItsDirectoryAndBothSides) {
    const FileRecord old_master = file_record({"A.TXT", "", 1000, 10, 0});
    // The size does not fit 32 bits and must come out whole.
    const FileRecord master = file_record({"b.dat", "", 1700000000, 5000000000ull, 0x7fabcdef});
    // A CRC is written unsigned, so -2 becomes 4294967294; a stored 0 means none is held and
    // becomes null.
    const FileRecord slave = file_record({"b.dat", "", 1700000002, 5000000001ull, -2});
    const FileRecord unread = file_record({"c.dat", "", 5, 7, 0});
    HtmlSummary summary;
    summary.crc = true;
    const Page page = page_of(summary, {
                                           {"sub/", "A.TXT", "---R--", &old_master, nullptr},
                                           {"", "b.dat", "-TS--C", &master, &slave},
                                           {"sub/", "c.dat", "---N--", nullptr, &unread},
                                       });
    EXPECT_EQ(page.findings,
              "[\n[0,\"A.TXT\",\"---R--\",[10,1000,null],0],"
              "\n[1,\"b.dat\",\"-TS--C\",[5000000000,1700000000,2141965807],[5000000001,1700000002,4294967294]],"
              "\n[0,\"c.dat\",\"---N--\",0,[7,5,null]]]");
    EXPECT_EQ(page.directories, "[\"sub/\",\"\"]");
}

// With no CRC asked for, a side holding none has two elements instead of a closing null. One that
// is held is still written, here 99.
TEST(HtmlReport, CrcIsLeftOutWhereNoneWasAskedForOrHeld) {
    const FileRecord without = file_record({"a", "", 1, 2, 0});
    const FileRecord with = file_record({"b", "", 1, 2, 99});
    const Page page = page_of(HtmlSummary(), {{"", "a", "-T----", &without, &with}});
    EXPECT_EQ(page.findings, "[\n[0,\"a\",\"-T----\",[2,1],[2,1,99]]]");
}

// The line break before a row comes with the row, so no findings give a plain "[]".
TEST(HtmlReport, EmptyCompareStillMakesAWholePage) {
    const Page page = page_of(HtmlSummary(), {});
    EXPECT_EQ(page.findings, "[]");
    EXPECT_EQ(page.directories, "[]");
    EXPECT_NE(page.text.find("</html>"), std::string::npos);
}

TEST(HtmlReport, HostileNamesStayInsideTheirDataAsText) {
    const FileRecord file = file_record({"x", "", 1, 1, 0});
    HtmlSummary summary;
    summary.master = "/srv/</script><script>alert(1)</script>";
    summary.slave = "/mnt/\"'&<b>";
    summary.filters = "<!--";
    summary.compared = "Tue Jan  5 03:33:01 2027";
    // HTML matches tag names in any case, so this would end the element too. The count of
    // "</script>" below does not see it; the search for "<" does.
    const std::string hostile_dir = "</SCRIPT><img src=x onerror=alert(1)>/";
    // The bytes ff and fe never occur in UTF-8, which makes the name a pair of readable text and
    // base64 bytes. The valid U+2028 after them must still be escaped in the text.
    const std::string not_utf8 = std::string("bad\xff\xfe<") + "\xe2\x80\xa8.txt";
    const Page page = page_of(summary, {{hostile_dir, not_utf8, "---R--", &file, nullptr}});
    // Only the page's own four script elements end: the data holds no "<"
    // (nor ">" or "&") at all, whatever the names.
    EXPECT_EQ(occurrences(page.text, "</script>"), 4u);
    // This complements the count above: a raw "</script>" would shorten the block and could go
    // unnoticed here.
    for (const std::string *block : {&page.findings, &page.directories, &page.summary}) {
        EXPECT_EQ(block->find_first_of("<>&"), std::string::npos) << *block;
        EXPECT_EQ(block->find("\xe2\x80\xa8"), std::string::npos) << *block;
    }
    // The name that is no UTF-8: its text with U+FFFD, its bytes exact.
    EXPECT_EQ(page.findings, "[\n[0,[\"bad\xef\xbf\xbd\xef\xbf\xbd\\u003c\\u2028.txt\",\"" + base64(not_utf8) +
                                 "\"],\"---R--\",[1,1],0]]");
    EXPECT_EQ(page.directories, "[\"\\u003c/SCRIPT\\u003e\\u003cimg src=x onerror=alert(1)\\u003e/\"]");
    EXPECT_NE(page.summary.find("\"master\":\"/srv/\\u003c/script\\u003e\\u003cscript\\u003ealert(1)"),
              std::string::npos);
    EXPECT_NE(page.summary.find("\"slave\":\"/mnt/\\\"'\\u0026\\u003cb\\u003e\""), std::string::npos);
}

// The policy allows the page's style and script by their hashes: a byte
// of either changed without the hash would leave the page blank.
TEST(HtmlReport, PolicyNamesTheStyleAndScriptThePageHolds) {
    const Page page = page_of(HtmlSummary(), {});
    // Returns what lies between the first `open` and the next `close` after it.
    auto between = [&](const std::string &open, const std::string &close) {
        const size_t from = page.text.find(open) + open.size();
        return page.text.substr(from, page.text.find(close, from) - from);
    };
    const std::string style = between("<style>", "</style>");
    // The data blocks' tags carry attributes, so the bare tag finds the page's own script.
    const std::string script = between("\n<script>", "</script>");
    EXPECT_EQ(style, html_page_style());
    EXPECT_EQ(script, html_page_script());
    // A policy hash is the base64 of the 32 raw digest bytes, not of their hex form. It is taken
    // from the text cut out of the page, because a browser hashes every byte between the tags,
    // white space included.
    auto source = [](const std::string &text) {
        const Sha256Digest digest = sha256(text);
        return "'sha256-" + base64(std::string(digest.begin(), digest.end())) + "'";
    };
    // The policy quotes its keywords and hashes with apostrophes, so the next double quote ends
    // the attribute.
    const std::string policy = between("http-equiv=\"Content-Security-Policy\" content=\"", "\"");
    EXPECT_EQ(policy, "default-src 'none'; script-src " + source(script) + "; style-src " + source(style) +
                          "; base-uri 'none'; form-action 'none'");
    EXPECT_EQ(policy.find("unsafe"), std::string::npos);
}

// The dialogs' page: each displayed result with the files the sides hold
// for it, in list order, as the text report takes them.
class HtmlDisplayedTest : public TablesTest {
protected:
    // Binary mode keeps line ends as they were written, which the expected rows depend on.
    std::string written() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Must stay declared before `path`, whose initializer calls root().
    test_tree::TempTree tree;
    std::string path = (tree.root() / "REPORT.HTML").string();
};

// The last two numbers of a result are record numbers in MASTER and SLAVE, counted from 1, with 0
// for no file on that side.
TEST_F(HtmlDisplayedTest, DisplayedResultsBecomeTheData) {
    file_table("MASTER", {{"CHANGED.TXT", "\\A\\", 1000000000, 10, 5}, {"GONE.TXT", "\\A\\B\\", 1100000000, 20, -7}});
    file_table("SLAVE", {{"CHANGED.TXT", "\\A\\", 1200000000, 3221225472u, 0}, {"FRESH.TXT", "\\", 1300000000, 40, 123}});
    TableInfo *displayed = result_table("DISPDIF");
    add_result(displayed, result_record("CHANGED.TXT", "\\A\\", "-TS---", 1, 1));
    add_result(displayed, result_record("GONE.TXT", "\\A\\B\\", "---R--", 2, 0));
    add_result(displayed, result_record("FRESH.TXT", "\\", "---N--", 0, 2));
    // A number the table does not hold leaves the side 0, and the row is still written.
    add_result(displayed, result_record("DUP.TXT", "\\C\\", "----D-", 9, 0));  // no master record 9
    HtmlSummary summary;
    summary.crc = true;
    summary.separator = '\\';
    ASSERT_EQ(write_html_report(path.c_str(), DisplayedResults{}, summary), 0);
    const std::string page = written();
    EXPECT_EQ(data_block(page, "findings"),
              "[\n[0,\"CHANGED.TXT\",\"-TS---\",[10,1000000000,5],[3221225472,1200000000,null]],"
              "\n[1,\"GONE.TXT\",\"---R--\",[20,1100000000,4294967289],0],"
              "\n[2,\"FRESH.TXT\",\"---N--\",0,[40,1300000000,123]],"
              "\n[3,\"DUP.TXT\",\"----D-\",0,0]]");
    // Each backslash is doubled once by JSON and once more by the C++ literal.
    EXPECT_EQ(data_block(page, "directories"), "[\"\\\\A\\\\\",\"\\\\A\\\\B\\\\\",\"\\\\\",\"\\\\C\\\\\"]");
    EXPECT_NE(data_block(page, "summary").find("\"separator\":\"\\\\\""), std::string::npos);
}

// Without the result table the call returns 1 and must not leave even an empty file behind.
TEST_F(HtmlDisplayedTest, NoDisplayedTableWritesNothing) {
    EXPECT_EQ(write_html_report(path.c_str(), DisplayedResults{}, HtmlSummary()), 1);
    EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
}  // namespace compare
