// The file CRC over data in memory: the fast form and the bit-serial one.
#include "compare/crc.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures two CRC routines on generated bytes, both starting from CRC 0. Each byte is taken from
// bits 13 to 20 of its index times a large odd constant, so the data is varied yet the same in
// every run.
std::vector<uint8_t> data_of(size_t size) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    return data;
}

void BM_CrcSliced(benchmark::State &state) {
    std::vector<uint8_t> data = data_of(1 << 24);
    for (auto _ : state) benchmark::DoNotOptimize(compare::crc_update(0, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_CrcSliced)->Unit(benchmark::kMillisecond);

void BM_CrcBitSerial(benchmark::State &state) {
    // 4 MiB here against 16 MiB above; the bytes-per-second figures stay comparable.
    std::vector<uint8_t> data = data_of(1 << 22);
    for (auto _ : state) benchmark::DoNotOptimize(compare::crc_update_bitwise(0, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_CrcBitSerial)->Unit(benchmark::kMillisecond);

}  // namespace
