// The portable core as the main dialog's threads use it at once: scans with
// their CRC threads, aborts raised from another thread, the dialog thread's
// engine calls on the other side's table meanwhile, and compares after them.
// Meant for ThreadSanitizer (scripts/test.sh runs it in a TSan build), and
// a check of what an abort leaves behind in every build.
#include "compare/compare.h"
#include "compare/crc.h"
#include "compare/file_tables.h"
#include "compare/list_files.h"
#include "compare/scan.h"
#include "compare/table_names.h"

#include "qrt32.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSmallFiles = 300;  // more than one batch of checksums
constexpr int kLargeFiles = 4;
constexpr int kRounds = 12;

class WorkerStress : public ::testing::Test {
protected:
    void SetUp() override {
        AllClientDone();
        fs::create_directories(root / "sub");
        for (int i = 0; i < kSmallFiles; ++i) write(root / "sub" / ("f" + std::to_string(i) + ".txt"), 64 + i);
        for (int i = 0; i < kLargeFiles; ++i) write(root / ("large" + std::to_string(i) + ".bin"), 4 << 20);
        for (const auto &entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::string name = entry.path().filename().string();
            for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            crc_of[name] = compare::FileCrc(entry.path().string().c_str());
        }
    }
    void TearDown() override { AllClientDone(); }
    static void write(const fs::path &path, size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + size) & 0xFF);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The job a scan worker gets: everything it needs, made before it starts.
    compare::ScanSettings job(const char *table, const std::atomic<bool> *abort) const {
        compare::ScanSettings settings;
        settings.table = table;
        settings.crc_wanted = true;
        settings.abort = abort;
        return settings;
    }
    // What a worker does: walk, then sort unless aborted.
    bool scan(compare::ScanSettings settings) const {
        compare::Scan run(settings);
        if (!run.walk({root.string()})) return false;
        if (settings.abort && settings.abort->load()) return false;
        run.sort();
        return true;
    }

    test_tree::TempTree tree, elsewhere;
    fs::path root = tree.root() / "tree";
    std::map<std::string, int32_t> crc_of;
};

TEST_F(WorkerStress, ScansAbortsAndComparesOnSeveralThreads) {
    const int32_t cursor = compare::kListCursor;
    const std::string saved = (elsewhere.root() / "slave.db").string();  // not in the tree
    std::mt19937 random(20261220);
    ASSERT_TRUE(scan(job(compare::kSlaveTable, nullptr)));
    int aborted_rounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<bool> abort{false};
        bool walked = false;
        std::thread worker([&] { walked = scan(job(compare::kMasterTable, &abort)); });
        std::thread aborter;
        if (round % 2 == 1) {
            const int after_us = static_cast<int>(random() % 5000);
            aborter = std::thread([&abort, after_us] {
                std::this_thread::sleep_for(std::chrono::microseconds(after_us));
                abort = true;
            });
        }
        // The dialog thread meanwhile: the other side's list saved, counted.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(compare::save_list(cursor, compare::kSlaveTable, saved), TB_OK);
            EXPECT_EQ(GetNbRecs(cursor, compare::kSlaveTable), kSmallFiles + kLargeFiles);
        }
        worker.join();
        if (aborter.joinable()) aborter.join();

        // Whatever was taken before an abort carries its true CRC, or 0 when
        // its reading was cut short: never the CRC of part of a file.
        // (An abort before the first file leaves no table at all.)
        TableInfo *master = GetTableInfo(cursor, compare::kMasterTable);
        ASSERT_TRUE(master || !walked);
        for (uint16_t i = 1; master && i <= TbGetNbRecs(master); ++i) {
            const compare::FileRecord *r = compare::file_record_at(master, i);
            const int32_t crc = r->crc;
            if (crc != 0) {
                EXPECT_EQ(crc, crc_of[r->szFileName]) << r->szFileName;
            }
        }
        if (!walked) {
            ++aborted_rounds;
            continue;
        }
        EXPECT_EQ(TbGetNbRecs(master), kSmallFiles + kLargeFiles);

        // A compare after the scan, on a thread of its own: equal lists.
        compare::CompareRequest request;
        uint16_t compared = 0;
        std::thread comparer([&] { compared = compare::run_compare(request); });
        comparer.join();
        EXPECT_EQ(compared, kSmallFiles + kLargeFiles);
        EXPECT_EQ(GetNbRecs(cursor, compare::kOutputTable), 0);
    }
    EXPECT_GT(aborted_rounds, 0);
}

}  // namespace
