// Writing and reading a base container close to the 1 MiB limit (a head
// table and 3 members), against copying and reading a file of the same size.
#include "qrt32.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures saving and loading one container file, with plain file copies and reads of the same
// bytes as the yardstick. Each benchmark first builds the head table and its members in memory;
// all but the write benchmark then save them once and close the client, so the timed loop finds a
// finished file on disk. The files share one scratch directory that lives until the program ends.
// Rates are in bytes of the real file size, which makes the figures directly comparable.
constexpr int kClient = 10;
constexpr int kRecordsPerMember = 3400;  // 3 x 340 KB: 1,022,000 bytes or so in all

// The benchmarks' files, about 2 MB, removed when the program ends.
class ScratchDir {
public:
    ScratchDir() : path_((fs::temp_directory_path() / "qrt-bench-mbf").string()) {
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code form keeps remove_all from throwing on a file system error; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

const std::string &scratch() {
    // Created on first use and destroyed at program exit, so the benchmarks share one directory
    // and a run that uses none creates none.
    static const ScratchDir dir;
    return dir.path();
}

std::string container_path() { return scratch() + "/FOLVANE.MBF"; }

void define_base() {
    std::string head = scratch() + "/FOLVANE.TB", structure = scratch() + "/FOLVANES.TB";
    DefineTTs(kClient, head.c_str(), structure.c_str());
    // One slot more than the single field, left empty by the zero initialisation.
    TbName names[2] = {}, types[2] = {};
    std::snprintf(names[0], TB_NAME_SLOT, "Blob");
    // The 100 here must agree with the record buffer and with the length given to AddRecord below.
    std::snprintf(types[0], TB_NAME_SLOT, "BUFFBYTE100");
    std::vector<uint8_t> record(100);
    // Each member gets a head record naming it and then a table of its own. The records alone take
    // 3 x 3,400 x 100 = 1,020,000 bytes, which leaves 28,576 of the 1,048,576 in 1 MiB for
    // everything else. Raising kRecordsPerMember to 3,500 would already pass that limit.
    for (const char *member : {"M1", "M2", "M3"}) {
        uint8_t head_record[120] = {0};
        head_record[0] = 2;
        std::memcpy(head_record + 1, member, 2);
        head_record[104] = 1;
        AddRecord(kClient, "FOLVANE", head_record, sizeof head_record, TB_ADD_LAST);
        DefineTable(kClient, member, nullptr, TB_STATIC_MEM, 1, names, types, kRecordsPerMember, 0, 0);
        OpenTable(kClient, member, TB_OPEN_NEW);
        for (int i = 0; i < kRecordsPerMember; ++i) {
            // Neighbouring records differ, and the fill repeats every 256 records: record 300 is
            // filled with 44.
            std::memset(record.data(), i & 0xFF, record.size());
            AddRecord(kClient, member, record.data(), 100, TB_ADD_LAST);
        }
    }
}

void BM_MBFWriteAllInOne(benchmark::State &state) {
    define_base();
    for (auto _ : state)
        if (MBFWriteAllInOne(kClient, container_path().c_str()) != 0) state.SkipWithError("write failed");
    // The size is read after the loop because the file exists only once a write has been done.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(container_path())));
    CloseCursor(kClient);
}
BENCHMARK(BM_MBFWriteAllInOne)->Unit(benchmark::kMillisecond);

void BM_CopyFileOfTheSameSize(benchmark::State &state) {
    define_base();
    MBFWriteAllInOne(kClient, container_path().c_str());
    CloseCursor(kClient);
    std::string copy = scratch() + "/COPY.MBF";
    // From the second iteration on the target exists, and without overwrite_existing copy_file
    // would throw.
    for (auto _ : state) fs::copy_file(container_path(), copy, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(copy)));
}
BENCHMARK(BM_CopyFileOfTheSameSize)->Unit(benchmark::kMillisecond);

void BM_MBFOpenAll(benchmark::State &state) {
    define_base();
    MBFWriteAllInOne(kClient, container_path().c_str());
    CloseCursor(kClient);
    for (auto _ : state) {
        if (MBFOpenAll(kClient, container_path().c_str(), TB_OPEN_UPDATE) != 0) state.SkipWithError("read failed");
        state.PauseTiming();
        // Each load starts with the client closed, and the closing is not timed.
        CloseCursor(kClient);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(container_path())));
}
BENCHMARK(BM_MBFOpenAll)->Unit(benchmark::kMillisecond);

void BM_ReadFileOnce(benchmark::State &state) {
    define_base();
    MBFWriteAllInOne(kClient, container_path().c_str());
    CloseCursor(kClient);
    // Allocated once and reused, so the loop pays for opening and reading but not for new memory.
    std::vector<char> buffer(fs::file_size(container_path()));
    for (auto _ : state) {
        FILE *in = std::fopen(container_path().c_str(), "rb");
        size_t got = in ? std::fread(buffer.data(), 1, buffer.size(), in) : 0;
        if (in) std::fclose(in);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond);

// The same read into memory taken afresh each time, as any load must.
void BM_ReadFileOnceIntoNewMemory(benchmark::State &state) {
    define_base();
    MBFWriteAllInOne(kClient, container_path().c_str());
    CloseCursor(kClient);
    size_t size = fs::file_size(container_path());
    for (auto _ : state) {
        // new char[size] leaves the bytes uninitialised, where a vector or make_unique would first
        // zero them and add a second pass over the memory to the timing.
        std::unique_ptr<char[]> buffer(new char[size]);
        FILE *in = std::fopen(container_path().c_str(), "rb");
        size_t got = in ? std::fread(buffer.get(), 1, size, in) : 0;
        if (in) std::fclose(in);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_ReadFileOnceIntoNewMemory)->Unit(benchmark::kMillisecond);

}  // namespace
