// What only a POSIX system shows a scan: FIFOs and devices, names that differ
// only in case, and directories and files a user may not read.
#include "compare/compare.h"
#include "compare/crc.h"
#include "compare/file_tables.h"
#include "compare/scan.h"

#include "qrt32.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using posix_fixture::run_unprivileged;

class PosixScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
        root = fs::temp_directory_path() / ("scan-posix-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
        fs::permissions(root, fs::perms(0755));  // nobody must get in
    }
    void TearDown() override {
        AllClientDone();
        std::error_code ignored;
        for (const fs::path &p : closed) fs::permissions(p, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    std::string file(const std::string &relative, const std::string &content = "x") {
        fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        fs::permissions(path.parent_path(), fs::perms(0755));
        return path.string();
    }
    void close_up(const std::string &relative, unsigned mode) {
        fs::permissions(root / relative, fs::perms(mode));
        closed.push_back(root / relative);
    }
    compare::ScanResult scan(const std::string &table, const fs::path &from, bool crc = false) {
        compare::ScanSettings settings;
        settings.table = table;
        settings.crc_wanted = crc;
        settings.relative_paths = true;
        compare::Scan run(settings);
        return run.run({from.string()});
    }
    fs::path root;
    std::vector<fs::path> closed;
};

// Opening a FIFO without a writer would wait for ever, and a device never
// ends: only regular files are read.
TEST_F(PosixScanTest, CrcOfAFifoOrADeviceEndsAtOnceIncomplete) {
    const std::string fifo = (root / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {fifo, std::string("/dev/zero")}) {
        bool complete = true;
        EXPECT_EQ(compare::FileCrc(path.c_str(), 1u << 30, &complete), 0) << path;
        EXPECT_FALSE(complete) << path;
    }
}

// A directory without read or search permission, and a file without read
// permission, are counted; the rest of the tree is scanned.
TEST_F(PosixScanTest, UnreadableDirectoriesAndFilesAreCountedForAnUnprivilegedUser) {
    file("ok.txt");
    file("closed/inside.txt");
    file("no-search/inside.txt");
    file("secret.txt", "hidden");
    close_up("closed", 0);
    close_up("no-search", 0444);
    close_up("secret.txt", 0);
    compare::ScanResult result;
    ASSERT_TRUE(run_unprivileged<compare::ScanResult>([&] { return scan("MASTER", root, true); }, result))
        << "could not run the scan as an unprivileged user";
    EXPECT_EQ(result.records, 2u);                      // ok.txt, and secret.txt without its CRC
    EXPECT_EQ(result.walk_counts.directories_unreadable, 1u);  // closed
    EXPECT_EQ(result.walk_counts.entries_unreadable, 1u);      // no-search/inside.txt: no status
    EXPECT_EQ(result.crc_unread, 1u);                   // secret.txt
    EXPECT_EQ(result.left_out(), 1u);
    EXPECT_EQ(compare::left_out_report(result),
              "1 files were not listed: 0 name or path too long, 0 name not usable, 1 could not be read, "
              "0 the list is full\r\n"
              "1 directories were not read: 1 could not be listed, 0 loops, 0 deeper than 256 levels\r\n"
              "1 files could not be read for the CRC (their CRC is 0)");
}

// a.txt and A.TXT share one key once upper-cased: the scan says so, and a
// tree compared with an exact copy of itself shows no difference.
TEST_F(PosixScanTest, NamesDifferingOnlyInCaseAreCountedAndACopyComparesEqual) {
    for (const char *side : {"master", "slave"}) {
        file(std::string(side) + "/a.txt", "one");
        file(std::string(side) + "/A.TXT", "second");
        file(std::string(side) + "/sub/x.txt", "x");
        file(std::string(side) + "/sub/X.txt", "xx");
        file(std::string(side) + "/sub/x.TXT", "xxx");
    }
    for (const char *side : {"master", "slave"})
        for (const char *name : {"a.txt", "A.TXT", "sub/x.txt", "sub/X.txt", "sub/x.TXT"})
            fs::last_write_time(root / side / name, fs::file_time_type(std::chrono::hours(400000)));
    compare::ScanResult master = scan("MASTER", root / "master", true);
    EXPECT_EQ(master.same_names, 3u);
    EXPECT_NE(compare::left_out_report(master).find("3 files have the name of another file"), std::string::npos);
    scan("SLAVE", root / "slave", true);
    for (int32_t key_fields : {1, 2}) {
        compare::CompareRequest request;
        request.key_fields = key_fields;
        EXPECT_EQ(compare::run_compare(request), 5u);
        EXPECT_EQ(GetNbRecs(compare::kListCursor, "OUTPUT"), 0u) << "key fields " << key_fields;
    }
}

}  // namespace
