// Loading the comparer's own list file: a good list of a million files, a
// list over as many volumes as a list may name, and a damaged list as long
// as the good one (its checksum wrong), which is to be refused before any
// of its records is kept.
#include "compare/file_list.h"
#include "compare/list_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// `files` files, one after the other in `directories` directories (as a
// list sorted on names leaves them), the directories spread over `volumes`
// volumes.
compare::FileList made_list(uint32_t files, uint32_t directories, uint32_t volumes) {
    compare::FileList list;
    for (uint32_t i = 0; i < files; ++i) {
        compare::FileRecord r;
        std::memset(&r, 0, sizeof r);
        const uint32_t d = i % directories;
        std::snprintf(r.szFileName, sizeof r.szFileName, "FILE%07u.DAT", static_cast<unsigned>(i));
        std::snprintf(r.szPath, sizeof r.szPath, "\\DATA\\D%06u\\", static_cast<unsigned>(d));
        std::snprintf(r.szFileType, sizeof r.szFileType, "ext2/ext3");
        r.st_dev = static_cast<uint16_t>(d % volumes);
        r.st_rdev = static_cast<uint16_t>(d % volumes >> 16);
        compare::set_file_size(r, i * 37u);
        r.mtime = static_cast<int32_t>(1600000000 + i);
        list.add(r);
    }
    list.sort();
    return list;
}

std::string written(const compare::FileList &list, const char *name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (compare::write_list_file(list, path) != 0) return "";
    return path;
}

void load(benchmark::State &state, const std::string &path, compare::ListRead expected) {
    if (path.empty()) {
        state.SkipWithError("the list could not be written");
        return;
    }
    for (auto _ : state) {
        compare::FileList list;
        const compare::ListReadResult read = compare::read_list_file(path, list);
        if (read.status != expected) state.SkipWithError(read.reason.c_str());
        benchmark::DoNotOptimize(list.size());
    }
}

void BM_LoadListFile1MFiles(benchmark::State &state) {
    static const std::string path = written(made_list(1u << 20, 2048, 2), "bench-1m.lst");
    load(state, path, compare::ListRead::Loaded);
    state.SetItemsProcessed(state.iterations() << 20);
}
BENCHMARK(BM_LoadListFile1MFiles)->Unit(benchmark::kMillisecond);

// The same list with its last byte changed: its checksum no longer matches.
void BM_RefuseDamagedListFile1MFiles(benchmark::State &state) {
    static const std::string path = [] {
        const std::string good = written(made_list(1u << 20, 2048, 2), "bench-1m-damaged.lst");
        std::fstream file(good, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(-1, std::ios::end);
        file.put('\x55');
        return good;
    }();
    load(state, path, compare::ListRead::Damaged);
}
BENCHMARK(BM_RefuseDamagedListFile1MFiles)->Unit(benchmark::kMillisecond);

// A sparse file of 512 MB (4 KB on disk): a header whose counts fit the
// length (one volume, one directory and as many files as the rest holds),
// then nothing but zeros, its checksum among them.
void BM_RefuseSparseListFile512MB(benchmark::State &state) {
    static const std::string path = [] {
        constexpr uint64_t kLength = uint64_t{512} << 20, kFixed = 28 + 5 + 7 + 4;
        std::string b(compare::kListSignature, sizeof compare::kListSignature);
        auto put = [&b](uint64_t v, int width) {
            for (int i = 0; i < width; ++i) b += static_cast<char>(v >> (8 * i));
        };
        put(compare::kListVersion, 2), put(0, 2), put(1, 4), put(1, 4), put((kLength - kFixed) / 36, 8);
        put(0, 2), put(0, 2), put(0, 1);      // the volume
        put(0, 4), put(1, 2), b += "\\";   // the directory
        const std::string file = (std::filesystem::temp_directory_path() / "bench-sparse.lst").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << b;
        std::filesystem::resize_file(file, kLength);
        return file;
    }();
    load(state, path, compare::ListRead::Damaged);
}
BENCHMARK(BM_RefuseSparseListFile512MB)->Unit(benchmark::kMillisecond);

// 524,288 files over 65,536 volumes, a directory on each, 8 files in each.
void BM_LoadListFileManyVolumes(benchmark::State &state) {
    static const std::string path = written(made_list(1u << 19, 65536, 65536), "bench-volumes.lst");
    load(state, path, compare::ListRead::Loaded);
    state.SetItemsProcessed(state.iterations() << 19);
}
BENCHMARK(BM_LoadListFileManyVolumes)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The list file's checksum over 16 MB, which every load reads first.
void BM_ListChecksum(benchmark::State &state) {
    std::vector<unsigned char> data(1u << 24);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    for (auto _ : state) benchmark::DoNotOptimize(compare::crc32_update(0, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ListChecksum)->Unit(benchmark::kMillisecond);

}  // namespace
