// Damaged and hostile containers: every reader refuses them with nothing
// defined, and the fuzzer's regression corpus loads or is refused.
#include "base_fixture.h"

#include <filesystem>
#include <functional>
#include <string>

using qrt_test::read_file;
using qrt_test::write_file;

namespace fs = std::filesystem;

namespace {

void put32(std::string &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void quiet_box(const char *, const char *) {}

class HostileContainer : public qrt_test::BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        platform::observe_boxes(quiet_box);
        sample_base();
        EXPECT_EQ(MBFWriteAllInOne(kClient, path("FOLVANE.MBF").c_str()), 0);
        good = read_file(path("FOLVANE.MBF"));
        AllClientDone();
    }
    // Every reader on the bytes: each must refuse them and define nothing.
    void expect_refused(const std::string &bytes, const std::string &what) {
        std::string file = path("BAD.MBF");
        write_file(file, bytes);
        EXPECT_EQ(MBFOpenAll(20, file.c_str(), TB_OPEN_UPDATE), -1) << what;
        EXPECT_FALSE(client_has_tables(20)) << what;
        char name[32] = "";
        intptr_t header = MFPOpenHeader(21, file.c_str(), name);
        EXPECT_TRUE(header == TB_ERR_NO_FILE || header == TB_ERR_BAD_FILE) << what;
        EXPECT_EQ(OpenMBaseTable(22, file.c_str(), "A"), TB_ERR_NO_FILE) << what;
        TableInfo *index = nullptr;
        intptr_t extracted = ExtractHeader(file.c_str(), &index, 23);
        EXPECT_TRUE(extracted == TB_ERR_NO_FILE || extracted == TB_ERR_BAD_FILE) << what;
        EXPECT_EQ(index, nullptr);
        for (int client : {20, 21, 22, 23}) EXPECT_FALSE(client_has_tables(client)) << what << client;
        AllClientDone();
    }
    // A damaged image with a sound index: the readers of images refuse it.
    void expect_image_refused(const std::string &bytes, const char *entry_name,
                              const std::string &what) {
        std::string file = path("BAD.MBF");
        write_file(file, bytes);
        EXPECT_EQ(MBFOpenAll(20, file.c_str(), TB_OPEN_UPDATE), -1) << what;
        EXPECT_EQ(OpenMBaseTable(22, file.c_str(), entry_name), TB_ERR_BAD_FILE) << what;
        for (int client : {20, 22}) EXPECT_FALSE(client_has_tables(client)) << what << client;
        AllClientDone();
    }
    size_t entry(int i) const { return 29 + 529 + 115 * static_cast<size_t>(i); }
    std::string good;
};

TEST_F(HostileContainer, EveryCutIsRefused) {
    // Cutting anywhere leaves entries or images longer than the bytes left.
    for (size_t length = 0; length < good.size(); length += (length < 1000 ? 1 : 7))
        expect_refused(good.substr(0, length), "cut at " + std::to_string(length));
}

TEST_F(HostileContainer, InconsistentFieldsAreRefused) {
    uint32_t data = static_cast<uint32_t>(good.size()) - 903;
    struct Case {
        const char *what;
        std::function<void(std::string &)> damage;
    } cases[] = {
        {"count above the index", [](std::string &b) { b[23] = 4; }},
        {"count below the index", [](std::string &b) { b[23] = 2; }},
        {"index size too large", [](std::string &b) { put32(b, 25, 875); }},
        {"index size past the file", [](std::string &b) { put32(b, 25, 0xFFFFFFF0u); }},
        {"index records disagree", [](std::string &b) { b[29 + 118] = 2; }},
        {"index with another record size", [](std::string &b) { b[29 + 114] = 114; }},
        {"offset past the end", [&](std::string &b) { put32(b, entry(2) + 111, data); }},
        {"size past the end", [&](std::string &b) { put32(b, entry(2) + 103, 0x7FFFFFFF); }},
        {"offset and size wrapping", [&](std::string &b) { put32(b, entry(1) + 111, 0xFFFFFFF0u); }},
        {"an entry inside another's content", [&](std::string &b) { put32(b, entry(2) + 111, 0); }},
        {"an entry at another's offset", [&](std::string &b) { put32(b, entry(2) + 111, 811); }},
    };
    for (const Case &c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        expect_refused(bytes, c.what);
    }
    struct ImageCase {
        const char *what, *entry;
        size_t at;
        char value;
    } images[] = {
        {"image claims more records", "A", 903 + 811 + 118, 4},
        {"image claims a larger record", "A", 903 + 811 + 114, 23},
        {"image of another version", "FOLVANE.TB", 903, 104},
        {"image without a name", "FOLVANE.TB", 903 + 8, 0},
    };
    for (const ImageCase &c : images) {
        std::string bytes = good;
        bytes[c.at] = c.value;
        expect_image_refused(bytes, c.entry, c.what);
    }
    // Entries that share no byte but hold what they do not name: A's entry
    // on B's image (the same size), B's on bytes of A's; and B's entry
    // longer than its image, the file one byte longer to hold it.
    std::string swapped = good;
    put32(swapped, entry(1) + 103, 279);
    put32(swapped, entry(1) + 111, 1112);
    put32(swapped, entry(2) + 111, 811);
    expect_image_refused(swapped, "A", "an entry on another table's image");
    std::string longer = good + '\0';
    put32(longer, entry(2) + 103, 280);
    expect_image_refused(longer, "B", "an entry longer than its image");
    // The good container itself loads.
    write_file(path("BAD.MBF"), good);
    EXPECT_EQ(MBFOpenAll(20, path("BAD.MBF").c_str(), TB_OPEN_UPDATE), 0);
}

TEST_F(HostileContainer, ReadTableImageChecksTheBytesLeft) {
    write_file(path("BAD.MBF"), good.substr(0, good.size() - 1));
    int32_t file = platform::file_open(path("BAD.MBF").c_str(), platform::OpenMode::Read);
    ASSERT_GE(file, 0);
    TableInfo *t = reinterpret_cast<TableInfo *>(1);
    EXPECT_EQ(ReadTableImage(20, file, 903 + 811 + 301, &t), TB_ERR_BAD_FILE);  // member B, cut
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(ReadTableImage(20, file, 903 + 811, &t), 0);  // member A, whole
    EXPECT_NE(t, nullptr);
    EXPECT_EQ(ReadTableImage(20, file, 0xFFFFFFF0u, &t), TB_ERR_BAD_FILE);
    platform::file_close(file);
}

// Files found by the fuzzer: each must load or be refused, never crash.
TEST_F(HostileContainer, RegressionCorpusNeverCrashes) {
    fs::path corpus = fs::path(QRT_SOURCE_DIR) / "tests" / "corpus" / "container";
    if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
    int files = 0;
    for (const auto &entry : fs::directory_iterator(corpus)) {
        std::string file = entry.path().string();
        int32_t result = MBFOpenAll(20, file.c_str(), TB_OPEN_UPDATE);
        EXPECT_TRUE(result == 0 || result == -1) << file;
        char name[32] = "";
        MFPOpenHeader(21, file.c_str(), name);
        OpenMBaseTable(22, file.c_str(), "A");
        AllClientDone();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
