// What a save costs from its first byte until it is on the disk under its
// name: the list file of a million files the command line writes, and a small
// file table as the dialogs save one.  Both write to the system's temporary
// directory, on whatever disk holds it.
#include "compare/file_list.h"
#include "compare/list_file.h"
#include "file_table_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string scratch_path(const char *name) {
    return (std::filesystem::temp_directory_path() / ("tarvik-bench-saves-" + std::string(name))).string();
}

// A million files, a thousand to a directory.
compare::FileList million_files() {
    compare::FileList list;
    for (uint32_t directory = 0; directory < 1000; ++directory) {
        for (uint32_t file = 0; file < 1000; ++file) {
            compare::FileRecord record = {};
            std::snprintf(record.szFileName, sizeof record.szFileName, "FILE%u.DAT", file);
            std::snprintf(record.szPath, sizeof record.szPath, "\\DATA\\D%u\\", directory);
            std::snprintf(record.szFileType, sizeof record.szFileType, "EXT4");
            record.st_size = static_cast<int32_t>(file * 37 + directory);
            record.mtime = 1600000000u + file;
            list.add(record);
        }
    }
    list.sort();
    return list;
}

void BM_SaveListFileOfAMillionFiles(benchmark::State &state) {
    const compare::FileList list = million_files();
    const std::string path = scratch_path("million.lst");
    for (auto _ : state)
        if (compare::write_list_file(list, path) != 0) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * list.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveListFileOfAMillionFiles)->Unit(benchmark::kMillisecond);

// Twenty files: the save is all open, write, flush and rename.
void BM_SaveSmallTable(benchmark::State &state) {
    AllClientDone();
    TableInfo *table = bench::define_file_table(10, "MASTER");
    const std::vector<uint8_t> images = bench::file_records(5);
    for (int i = 0; i < 20; ++i)
        TbAddRecord(table, &images[static_cast<size_t>(i) * bench::kFileRecordSize], bench::kFileRecordSize,
                    TB_ADD_LAST);
    const std::string path = scratch_path("small.db");
    for (auto _ : state) {
        std::vector<char> buffer(path.begin(), path.end());  // the engine takes a buffer of its own
        buffer.push_back('\0');
        if (SaveTable(10, "MASTER", buffer.data()) != 0) state.SkipWithError("save failed");
    }
    AllClientDone();
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveSmallTable)->Unit(benchmark::kMillisecond);

}  // namespace
