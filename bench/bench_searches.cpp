// The command line's searches over a million files beside the compare of
// a million against a million, over the same generated lists: the searches
// are to take at most twice the compare's time.  The names repeat as a real
// tree's do (a few thousand stems in thousands of directories), so that
// most files are duplicates of another.
#include "compare/compare.h"
#include "compare/date_search.h"
#include "compare/duplicates.h"
#include "compare/file_list.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr uint32_t kFiles = 1u << 20;
constexpr uint32_t kDirectories = 4096;
constexpr int32_t kWritten = 1600000000;

compare::FileRecord file_record(uint32_t i, std::mt19937 &gen) {
    static const char *const stems[] = {"README", "INDEX", "MAIN", "SETUP", "DATA", "CONFIG",
                                        "REPORT", "IMAGE", "LOGO", "NOTES", "UTIL", "TABLE"};
    static const char *const exts[] = {".TXT", ".HTM", ".CPP", ".H", ".EXE", ".DLL", ".BMP", ".INI"};
    compare::FileRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szFileName, sizeof r.szFileName, "%s%u%s", stems[gen() % 12], static_cast<unsigned>(gen() % 3000),
                  exts[gen() % 8]);
    std::snprintf(r.szPath, sizeof r.szPath, "\\PROJECTS\\P%u\\SRC\\M%u\\",
                  static_cast<unsigned>(i % kDirectories / 64), static_cast<unsigned>(i % 64));
    std::snprintf(r.szFileType, sizeof r.szFileType, "ext2/ext3");
    compare::set_file_size(r, gen() % 100000);
    r.mtime = r.atime = r.ctime = kWritten + static_cast<int32_t>(gen() % 100000000);
    r.crc = static_cast<int32_t>(gen() % 64);
    return r;
}

// The master list, sorted as a scan leaves it; the slave the same with one
// file in a hundred rewritten.
compare::FileList made_list(bool slave) {
    std::mt19937 gen(7);
    compare::FileList list;
    for (uint32_t i = 0; i < kFiles; ++i) {
        compare::FileRecord r = file_record(i, gen);
        if (slave && i % 100 == 0) r.mtime += 3600;
        list.add(r);
    }
    list.sort();
    return list;
}

compare::FileList &master_list() {
    static compare::FileList list = made_list(false);
    return list;
}

compare::FileList &slave_list() {
    static compare::FileList list = made_list(true);
    return list;
}

void BM_CompareLists1M(benchmark::State &state) {
    compare::FileList &master = master_list(), &slave = slave_list();
    for (auto _ : state) {
        uint32_t findings = 0;
        compare::compare_lists(master, slave, 2,
                               [&](const compare::ResultRecord &, uint32_t, uint32_t) { ++findings; });
        benchmark::DoNotOptimize(findings);
        state.counters["findings"] = findings;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CompareLists1M)->Unit(benchmark::kMillisecond);

// Every hit is made into its result record, as the command line shows it.
void BM_DuplicateSearch1M(benchmark::State &state) {
    const compare::FileList &master = master_list();
    const bool crc_wanted = state.range(0) != 0;
    for (auto _ : state) {
        uint32_t hits = 0;
        compare::each_duplicate(master, crc_wanted, [&](uint32_t position) {
            benchmark::DoNotOptimize(compare::duplicate_result(master.record(position)));
            ++hits;
        });
        state.counters["hits"] = hits;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_DuplicateSearch1M)->Arg(0)->Arg(1)->ArgName("crc_wanted")->Unit(benchmark::kMillisecond);

void BM_UsageSearch1M(benchmark::State &state) {
    const compare::FileList &master = master_list();
    compare::EnteredDate date;
    date.day = 1;
    date.month = 1;
    date.year = 2021;
    const compare::DateMatch match(date, compare::StampKind::Modified, compare::kBeforeDate);
    for (auto _ : state) {
        uint32_t hits = 0;
        for (uint32_t position = 1; position <= master.size(); ++position) {
            const compare::FileRecord file = master.record(position);
            if (!match.matches(file)) continue;
            benchmark::DoNotOptimize(match.hit(file));
            ++hits;
        }
        state.counters["hits"] = hits;
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_UsageSearch1M)->Unit(benchmark::kMillisecond);

}  // namespace
