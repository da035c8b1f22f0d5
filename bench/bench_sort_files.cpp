// Sorting, searching, saving and loading a 65,535-record file table.
#include "file_table_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Times sorting, searching, saving and loading on tables built by the shared fixture, with
// std::sort as the yardstick for the table sort. This comparison serves that yardstick: it orders
// by the name in bytes 0 to 127 and, only when names are equal, by the directory in the 256 bytes
// after it. strncmp stops at the terminator, so bytes behind a string never count. Benchmarks that
// need a file write it before their loop and remove it at the end.
int key_compare(const uint8_t *a, const uint8_t *b) {
    int d = std::strncmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b), 128);
    return d ? d : std::strncmp(reinterpret_cast<const char *>(a + 128), reinterpret_cast<const char *>(b + 128), 256);
}

void BM_SortTableTwoKeys(benchmark::State &state) {
    std::vector<uint8_t> images = bench::file_records(1);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting leaves the table in order, so it is rebuilt from the unsorted images before each
        // timed sort; otherwise later iterations would sort sorted data.
        AllClientDone();
        TableInfo *t = bench::define_file_table(10, "MASTER");
        for (int i = 0; i < bench::kFileRecords; ++i)
            TbAddRecord(t, &images[static_cast<size_t>(i) * bench::kFileRecordSize], bench::kFileRecordSize, TB_ADD_LAST);
        state.ResumeTiming();
        SortTable(10, "MASTER", TB_SORT_ASC, 2);
    }
    AllClientDone();
}
BENCHMARK(BM_SortTableTwoKeys)->Unit(benchmark::kMillisecond);

// The baseline: std::sort of the same records by the same keys.
struct Record {
    // Nothing but bytes, so there is no padding and an array of these has exactly the layout of
    // the images. That is what lets one memcpy fill the whole vector, and std::sort moves full
    // 458-byte records.
    uint8_t bytes[bench::kFileRecordSize];
};

void BM_StdSortRecords(benchmark::State &state) {
    std::vector<uint8_t> images = bench::file_records(1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Record> records(bench::kFileRecords);
        std::memcpy(records.data(), images.data(), images.size());
        state.ResumeTiming();
        std::sort(records.begin(), records.end(),
                  [](const Record &a, const Record &b) { return key_compare(a.bytes, b.bytes) < 0; });
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_StdSortRecords)->Unit(benchmark::kMillisecond);

void BM_SearchRefBothKeys(benchmark::State &state) {
    AllClientDone();
    TableInfo *t = bench::filled_file_table(10, "MASTER", 2);
    SortTable(10, "MASTER", TB_SORT_ASC, 2);
    // Seed 2 is also the table's seed, so each key is a record the table holds. The keys come in
    // generation order, not sorted, so successive searches jump around the table.
    std::vector<uint8_t> keys = bench::file_records(2);
    for (auto _ : state) {
        for (int i = 0; i < bench::kFileRecords; ++i)
            benchmark::DoNotOptimize(TbSearchRef(t, 2, &keys[static_cast<size_t>(i) * bench::kFileRecordSize]));
    }
    state.SetItemsProcessed(state.iterations() * bench::kFileRecords);
    AllClientDone();
}
BENCHMARK(BM_SearchRefBothKeys)->Unit(benchmark::kMillisecond);

std::string bench_path(const char *name) {
    // The process id keeps two runs at the same time from writing to each other's files.
    return "/tmp/qrt-bench-" + std::to_string(getpid()) + "-" + name;
}

void BM_SaveTable(benchmark::State &state) {
    AllClientDone();
    bench::filled_file_table(10, "MASTER", 3);
    std::string path = bench_path("save.db");
    for (auto _ : state) {
        // SaveTable is given a writable copy of the path, and the terminator has to be added
        // because the string's range leaves it out. A new copy per iteration means no change to it
        // could carry over.
        std::vector<char> buffer(path.begin(), path.end());
        buffer.push_back('\0');
        if (SaveTable(10, "MASTER", buffer.data()) != 0) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
    AllClientDone();
}
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond);

void BM_FOpenTable(benchmark::State &state) {
    AllClientDone();
    bench::filled_file_table(10, "MASTER", 4);
    std::string path = bench_path("load.db");
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    SaveTable(10, "MASTER", buffer.data());
    for (auto _ : state) {
        char name[32];
        // Loaded into client 11, so closing that client drops the loaded table and leaves client
        // 10 with its MASTER.
        if (fOpenTable(11, path.c_str(), name, TB_OPEN_UPDATE) != 0) state.SkipWithError("load failed");
        state.PauseTiming();
        CloseCursor(11);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    AllClientDone();
}
BENCHMARK(BM_FOpenTable)->Unit(benchmark::kMillisecond);

// The same file loaded under a name of the caller's choice, while the client
// holds both the names the file carries: read in a client of its own, then
// moved.
void BM_FOpenTableAs(benchmark::State &state) {
    AllClientDone();
    bench::filled_file_table(10, "MASTER", 4);
    std::string path = bench_path("MASTER.db");
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    SaveTable(10, "MASTER", buffer.data());
    for (auto _ : state) {
        if (fOpenTableAs(10, path.c_str(), "SLAVE", TB_OPEN_UPDATE) != 0) state.SkipWithError("load failed");
        state.PauseTiming();
        // Only SLAVE is closed: client 10 must keep MASTER through all iterations, as that is the
        // situation being timed. Closing also frees the name SLAVE for the next load.
        CloseTable(10, "SLAVE");
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    AllClientDone();
}
BENCHMARK(BM_FOpenTableAs)->Unit(benchmark::kMillisecond);

}  // namespace
