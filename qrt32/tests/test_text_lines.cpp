// Text lines and their tokens: ReadLn, the buffered line reader, CountToken
// and GetToken in the three token modes.
#include "test_support.h"

#include "temp_tree.h"

#include "platform/platform.h"
#include "src/text/line_reader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A token cannot be longer than its text, so text.size() + 1 bytes suffice with the terminator.
// GetToken must answer 0 even for a token number past the last one.
std::string token(const std::string &text, int32_t separator, int32_t n, int32_t mode) {
    std::vector<char> out(text.size() + 1, '#');
    EXPECT_EQ(GetToken(text.c_str(), separator, n, out.data(), mode), 0);
    return out.data();
}

TEST(Tokens, CountsSeparatorsAfterTheLeadingSpaces) {
    // Three separators make four tokens; the two side by side enclose an empty third one. By the
    // same rule an empty line counts as one token.
    EXPECT_EQ(CountToken("a;b;;c", ';'), 4);
    EXPECT_EQ(token("a;b;;c", ';', 3, 0), "");
    EXPECT_EQ(token("a;b;;c", ';', 4, 0), "c");
    EXPECT_EQ(token("a;b;;c", ';', 5, 0), "");  // past the last token
    EXPECT_EQ(CountToken("  a b", ' '), 2);   // spaces that begin the line are not separators
    EXPECT_EQ(CountToken("", ';'), 1);
    // 0x100 + ';' is 256 + 59 = 315, whose low byte is again 59, the semicolon.
    EXPECT_EQ(CountToken("a;b", 0x100 + ';'), 2);  // only the low byte counts
}

TEST(Tokens, LeadingSpacesOfTheLineOnlyAreSkipped) {
    // The space before y belongs to the second token and stays; the two at the start of the line
    // are dropped before tokens are counted.
    EXPECT_EQ(token("  x; y", ';', 2, 1), " y");
    EXPECT_EQ(token("  x; y", ';', 1, 1), "x");
}

TEST(Tokens, BytesKeptByEachMode) {
    const std::string quoted = "\"AB\";C";
    // Quotation marks go in modes 0 and 1 and stay in mode 2.
    EXPECT_EQ(token(quoted, ';', 1, 0), "AB");
    EXPECT_EQ(token(quoted, ';', 1, 1), "AB");
    EXPECT_EQ(token(quoted, ';', 1, 2), "\"AB\"");

    const std::string crlf = "1;ab\r\n";
    // Mode 0 leaves the line ending in the last token, so a caller that uses this mode has to deal
    // with CR and LF itself.
    EXPECT_EQ(token(crlf, ';', 2, 0), "ab\r\n");
    EXPECT_EQ(token(crlf, ';', 2, 1), "ab");
    EXPECT_EQ(token(crlf, ';', 2, 2), "ab");

    // Mode 1 loses the colon of the drive, which makes it unfit for paths. Mode 2 keeps the colon
    // and the tilde, but it too drops the parentheses and the ampersand.
    EXPECT_EQ(token("C:\\DATA (x86)~&", ';', 1, 1), "C\\DATA x86");
    EXPECT_EQ(token("C:\\DATA (x86)~&", ';', 1, 2), "C:\\DATA x86~");
    EXPECT_EQ(token("a{b}c/d'e", ';', 1, 2), "a{b}c/d'e");
    // Bytes above 127: dropped by modes 1 and 2, but 153 and 169 in mode 2.
    const std::string high = "a\x99\xa9\xe9z";
    EXPECT_EQ(token(high, ';', 1, 0), high);
    EXPECT_EQ(token(high, ';', 1, 1), "az");
    EXPECT_EQ(token(high, ';', 1, 2), "a\x99\xa9z");
    // An unknown mode leaves the output as it was.
    char out[4] = "old";
    // The buffer already holds a terminated text, so a lone terminator written by the call would
    // show too.
    GetToken("x", ';', 1, out, 3);
    EXPECT_STREQ(out, "old");
}

class Lines : public ::testing::Test {
protected:
    std::string path(const char *name) const { return (tree.root() / name).string(); }
    test_tree::TempTree tree;
};

TEST_F(Lines, ReadLnLeavesTheFileJustAfterEachLine) {
    // With its line feed this line has 6001 characters. ReadLn returns at most 4799 at a time, so
    // it arrives as 4799 and then 1202, the second piece ending in the line feed.
    std::string long_line(6000, 'x');
    qrt_test::write_file(path("t.txt"), "one\r\n\ntwo\n" + long_line + "\nlast");
    int32_t file = platform::file_open(path("t.txt").c_str(), platform::OpenMode::Read);
    ASSERT_GE(file, 0);
    // The 8 bytes behind the buffer proper are guards: the check of line[qrt::kLineBuffer] in the
    // loop fails if ReadLn writes its terminator one byte too far.
    std::vector<char> line(qrt::kLineBuffer + 8, '#');
    std::vector<std::string> got;
    // Zero means the end of the file. An empty line is no end, because its line feed counts and
    // gives 1.
    while (int32_t n = ReadLn(file, line.data())) {
        EXPECT_EQ(std::strlen(line.data()), static_cast<size_t>(n));
        EXPECT_EQ(line[qrt::kLineBuffer], '#');
        got.emplace_back(line.data(), static_cast<size_t>(n));
    }
    platform::file_close(file);
    EXPECT_EQ(got, (std::vector<std::string>{"one\r\n", "\n", "two\n", std::string(4799, 'x'),
                                             std::string(1201, 'x') + "\n", "last"}));
}

// Reads memory in chunks of the size given, as a file would be read.
struct ChunkSource {
    std::string data;
    // at is how far the data has been read, and chunk is the most that one call hands over.
    size_t at = 0, chunk = 1;
    static int32_t read(void *context, void *buffer, uint32_t count) {
        auto *self = static_cast<ChunkSource *>(context);
        // The smallest of three limits: the chunk size, the room in the caller's buffer and the
        // data left. At the end of the data this gives 0, which tells the reader to stop.
        size_t n = std::min({self->chunk, static_cast<size_t>(count), self->data.size() - self->at});
        std::memcpy(buffer, self->data.data() + self->at, n);
        self->at += n;
        return static_cast<int32_t>(n);
    }
};

TEST(LineReader, PiecesMakeUpTheInputWhateverTheReadSizes) {
    // Expected pieces: "ab" with LF is 3, "cd" with CR LF is 4 and the empty line is 1. The y line
    // fills a piece with 4799 characters and leaves its LF as a piece of 1. The z line splits into
    // 4799 and the 4 of "tail".
    const std::string input = "ab\ncd\r\n\n" + std::string(4799, 'y') + "\n" +
                              std::string(4799, 'z') + "tail";
    // The sizes run from single bytes to more than the whole input of 9611 bytes, so line ends
    // fall both inside and between reads.
    for (size_t chunk : {1u, 3u, 4800u, 70000u}) {
        ChunkSource source{input, 0, chunk};
        qrt::LineReader reader(ChunkSource::read, &source);
        char line[qrt::kLineBuffer];
        std::string all;
        std::vector<std::pair<size_t, bool>> pieces;
        // Set by next_piece: true when the piece ends a line or the input, false when more of the
        // same line follows.
        bool whole = false;
        while (size_t n = reader.next_piece(line, sizeof line, &whole)) {
            all.append(line, n);
            pieces.emplace_back(n, whole);
        }
        EXPECT_EQ(all, input) << chunk;
        std::vector<std::pair<size_t, bool>> expected = {
            {3, true}, {4, true}, {1, true}, {4799, false}, {1, true}, {4799, false}, {4, true}};
        EXPECT_EQ(pieces, expected) << chunk;
    }
}

TEST(LineReader, ALineOfExactlyTheBufferAtTheEndIsWhole) {
    // The 4799 characters fill a piece just as the y line above does, but nothing follows them.
    // The reader has to look past the piece to tell the two apart.
    ChunkSource source{std::string(4799, 'q'), 0, 100};
    qrt::LineReader reader(ChunkSource::read, &source);
    char line[qrt::kLineBuffer];
    bool whole = false;
    EXPECT_EQ(reader.next_piece(line, sizeof line, &whole), 4799u);
    EXPECT_TRUE(whole);
    // The end of the input must not produce one more, empty piece.
    EXPECT_EQ(reader.next_piece(line, sizeof line, &whole), 0u);
}

}  // namespace

namespace {

// The text-line fuzzer's regression corpus: each input (after its two
// option bytes) read back whole by ReadLn and imported without harm.
TEST(TextLineCorpus, EveryInputReadsBackWholeAndImports) {
    fs::path corpus = fs::path(QRT_SOURCE_DIR) / "tests" / "corpus" / "textline";
    // Without this check, a wrong source path would surface as an exception from the directory
    // iterator.
    ASSERT_TRUE(fs::exists(corpus));
    test_tree::TempTree tree;
    std::string path = (tree.root() / "in.txt").string();
    for (const auto &entry : fs::directory_iterator(corpus)) {
        std::string input = qrt_test::read_file(entry.path().string());
        // Shorter inputs lack the two option bytes, so substr(2) and input[1] would have nothing
        // to work on.
        if (input.size() < 2) continue;
        std::string text = input.substr(2);
        qrt_test::write_file(path, text);
        int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
        ASSERT_GE(file, 0);
        std::string all;
        char line[qrt::kLineBuffer];
        while (int32_t n = ReadLn(file, line)) all.append(line, static_cast<size_t>(n));
        platform::file_close(file);
        EXPECT_EQ(all, text) << entry.path();

        // Zero-filled, so the copied names are terminated and the third slot stays empty;
        // DefineTable is told of two fields.
        TbName names[3] = {}, types[3] = {};
        std::strcpy(names[0], "K");
        std::strcpy(names[1], "S");
        std::strcpy(types[0], "LONG");
        std::strcpy(types[1], "CSTRING12");
        DefineTable(30, "LINES", nullptr, TB_STATIC_MEM, 2, names, types, 1, TB_SORT_NONE, 1);
        OpenTable(30, "LINES", TB_OPEN_NEW);
        // The second option byte picks the separator, masked to 0 to 127. The tokens are read in
        // mode 0.
        int32_t result = ImportASCII2Table(path.c_str(), GetTableInfo(30, "LINES"),
                                           static_cast<unsigned char>(input[1]) & 0x7F, 0);
        EXPECT_NE(result, -1) << entry.path();
        // This test has no engine fixture, so it cleans up itself, and inside the loop, because
        // the next input defines LINES again.
        AllClientDone();
    }
}

}  // namespace
