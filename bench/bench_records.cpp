// Filling a table of the comparer's file-record size, against filling a
// pre-sized block of the same records with memcpy.
#include "qrt32.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Compares the cost of appending records to a table with that of copying the same bytes into a
// plain block. Both loops take their input from one generated image of 65,535 x 458 = 30,015,030
// bytes and hand it over record by record. Dividing by the same record count makes the two rates
// comparable.
constexpr int kRecords = 65535;
constexpr int kRecordSize = 458;

TableInfo *define_file_sized_table() {
    TbName names[2] = {}, types[2] = {};
    std::snprintf(names[0], TB_NAME_SLOT, "Image");
    std::snprintf(types[0], TB_NAME_SLOT, "BUFFBYTE%d", kRecordSize);
    // The table is defined for 5,000 records, far fewer than are added, so its growth is part of
    // what the append benchmark times.
    DefineTable(10, "BENCH", nullptr, TB_STATIC_MEM, 1, names, types, 5000, 0, 0);
    OpenTable(10, "BENCH", TB_OPEN_NEW);
    SetTableGrowth(10, "BENCH", 100);
    return GetTableInfo(10, "BENCH");
}

std::vector<uint8_t> record_images() {
    std::vector<uint8_t> images(static_cast<size_t>(kRecords) * kRecordSize);
    // Bytes run 7, 38, 69 and so on, wrapping at 256: index 8 gives 255 and index 9 gives 30.
    for (size_t i = 0; i < images.size(); ++i) images[i] = static_cast<uint8_t>(i * 31 + 7);
    return images;
}

void BM_AppendRecords(benchmark::State &state) {
    std::vector<uint8_t> images = record_images();
    for (auto _ : state) {
        TableInfo *t = define_file_sized_table();
        for (int i = 0; i < kRecords; ++i)
            TbAddRecord(t, &images[static_cast<size_t>(i) * kRecordSize], kRecordSize, TB_ADD_LAST);
        // t must be used before the table is closed.
        benchmark::DoNotOptimize(t->data);
        CloseTable(10, "BENCH");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AppendRecords)->Unit(benchmark::kMillisecond);

void BM_MemcpyFill(benchmark::State &state) {
    std::vector<uint8_t> images = record_images();
    for (auto _ : state) {
        // The vector zeroes its memory before the copies, and that pass is timed too.
        std::vector<uint8_t> block(images.size());
        for (int i = 0; i < kRecords; ++i)
            std::memcpy(&block[static_cast<size_t>(i) * kRecordSize],
                        &images[static_cast<size_t>(i) * kRecordSize], kRecordSize);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_MemcpyFill)->Unit(benchmark::kMillisecond);

}  // namespace
