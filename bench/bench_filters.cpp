// The filter test per file, on the paths of a tree like scripts/make-tree.py
// writes (60,000 files in 3,000 directories, met directory by directory as a
// walk meets them): without filter tables, and with the benchmark's lists.
#include "compare/filters.h"
#include "filter_fixture.h"
#include "qrt32.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times the filter test over a generated list of 60,000 files, held as the three parts the test
// takes. Both benchmarks go through one loop and differ only in the cursor they hand it, which
// decides the filter tables that are read.
struct FileParts {
    std::string directory, name, extension;
};

std::vector<FileParts> tree_files() {
    const char *stems[] = {"README", "INDEX", "MAIN", "SETUP", "DATA", "CONFIG", "REPORT", "IMAGE",
                           "LOGO", "NOTES", "UTIL", "TABLE", "MODULE", "DRIVER", "TEST", "BUILD"};
    // The include list in filter_fixture.h ends with these same ten extensions. One added only
    // here would match none of its patterns.
    const char *extensions[] = {".TXT", ".HTM", ".CPP", ".H", ".EXE", ".DLL", ".BMP", ".INI", ".DB", ".LOG"};
    // The fixed seed gives both benchmarks the same files.
    std::mt19937 random(7);
    std::vector<FileParts> files;
    for (int d = 0; d < 3000; ++d) {
        // Directory 51, for example, becomes \BENCH\TREE\D1\D51\.
        std::string directory = "\\BENCH\\TREE\\D" + std::to_string(d % 50) + "\\D" + std::to_string(d) + "\\";
        for (int f = 0; f < 20; ++f)
            files.push_back({directory, stems[random() % 16] + std::to_string(random() % 400), extensions[random() % 10]});
    }
    return files;
}

void run(benchmark::State &state, int32_t cursor) {
    std::vector<FileParts> files = tree_files();
    for (auto _ : state) {
        // Building the set is inside the timed loop, so each iteration pays for reading the tables
        // once and testing every file.
        compare::FilterSet filters = compare::FilterSet::from_tables(cursor);
        size_t passed = 0;
        for (const FileParts &f : files) passed += filters.passes(f.directory, f.name, f.extension);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}

void BM_FiltersNone(benchmark::State &state) { run(state, 0); }
BENCHMARK(BM_FiltersNone)->Unit(benchmark::kMillisecond);

void BM_Filters20x20x20(benchmark::State &state) {
    int32_t cursor = TbGetCursor(compare::kFilterCursorKey);
    // The texts must be stored before run, which reads them back through the cursor, and the
    // cursor must stay open until run returns.
    compare::store_filter_texts(cursor, benchmark_filter_texts());
    run(state, cursor);
    CloseCursor(cursor);
}
BENCHMARK(BM_Filters20x20x20)->Unit(benchmark::kMillisecond);

}  // namespace
