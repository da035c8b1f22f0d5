// The compare of two 65,535-record file tables and the duplicate search,
// on the tables as a scan leaves them (sorted on name and directory).
#include "compare/compare.h"
#include "compare/duplicates.h"
#include "file_table_fixture.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Times comparing and duplicate-searching full file tables. Both benchmarks build their sorted
// input once, outside the timing loop, then give each iteration a new OUTPUT table while the clock
// is stopped, so only the search or compare is measured. The master and slave come from the same
// generated records, which makes the differences between them known in advance. The number of
// result records from the last iteration is reported as a counter beside the time.
constexpr int32_t kCursor = compare::kListCursor;

TableInfo *sorted_table(const char *name, const std::vector<uint8_t> &images) {
    TableInfo *t = bench::define_file_table(kCursor, name);
    for (int i = 0; i < bench::kFileRecords; ++i)
        TbAddRecord(t, &images[static_cast<size_t>(i) * bench::kFileRecordSize], bench::kFileRecordSize,
                    TB_ADD_LAST);
    SortTable(kCursor, name, TB_SORT_ASC, 2);
    return t;
}

// The slave side: the master's files with about 1% changed in each way:
// time, size, CRC, and renamed (removed from the master's view, new in the
// slave's).
std::vector<uint8_t> slave_images(std::vector<uint8_t> images) {
    // Of 65,535 records, 656 fall in each of the four cases. No generated name starts with Z, so a
    // renamed record such as ZEADME12.TXT matches no master name. The caller must sort afterwards,
    // since renaming breaks the order.
    for (int i = 0; i < bench::kFileRecords; ++i) {
        compare::FileRecord r;
        uint8_t *at = &images[static_cast<size_t>(i) * bench::kFileRecordSize];
        std::memcpy(&r, at, sizeof r);
        switch (i % 100) {
        case 0: r.mtime += 60; break;
        case 1: r.st_size += 1; break;
        case 2: r.crc += 1; break;
        case 3: r.szFileName[0] = 'Z'; break;
        default: break;
        }
        std::memcpy(at, &r, sizeof r);
    }
    return images;
}

TableInfo *fresh_output(uint16_t size) {
    // The previous iteration's results must go first, or the counter would not describe a single
    // run.
    CloseTable(kCursor, "OUTPUT");
    compare::define_result_table(kCursor, "OUTPUT", size, 100);
    return GetTableInfo(kCursor, "OUTPUT");
}

void BM_CompareTables(benchmark::State &state) {
    AllClientDone();
    const std::vector<uint8_t> master_images = bench::file_records(1);
    TableInfo *master = sorted_table("MASTER", master_images);
    TableInfo *slave = sorted_table("SLAVE", slave_images(master_images));
    // With 1 the inputs need no other sort: order by name, then directory, is also order by name.
    const int32_t key_fields = static_cast<int32_t>(state.range(0));
    uint16_t findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TableInfo *output = fresh_output(bench::kFileRecords);
        state.ResumeTiming();
        benchmark::DoNotOptimize(compare::CompareTables(master, slave, output, key_fields));
        findings = TbGetNbRecs(output);
    }
    state.counters["findings"] = findings;
    AllClientDone();
}
BENCHMARK(BM_CompareTables)->Arg(2)->Arg(1)->ArgName("key_fields")->Unit(benchmark::kMillisecond);

void BM_FindDuplicates(benchmark::State &state) {
    AllClientDone();
    TableInfo *master = sorted_table("MASTER", bench::file_records(1));
    const bool crc_wanted = state.range(0) != 0;
    uint16_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TableInfo *output = fresh_output(bench::kFileRecords);
        state.ResumeTiming();
        benchmark::DoNotOptimize(compare::FindDuplicates(master, output, crc_wanted));
        found = TbGetNbRecs(output);
    }
    state.counters["duplicates"] = found;
    AllClientDone();
}
BENCHMARK(BM_FindDuplicates)->Arg(0)->Arg(1)->ArgName("crc_wanted")->Unit(benchmark::kMillisecond);

}  // namespace
