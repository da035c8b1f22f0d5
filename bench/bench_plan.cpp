// The copy's plan of a million-file pair against the compare it is made
// from: the same two lists, one file in a hundred changed, one in a
// thousand missing on the slave, one in a thousand the slave's alone.  The
// plan pays the compare once, and asks the disk only about its actions.
#include "compare/compare.h"
#include "compare/file_list.h"
#include "syncing/syncing.h"
#include "temp_tree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kFiles = 1000000;

compare::FileRecord record_of(uint32_t i, uint32_t size) {
    compare::FileRecord r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szFileName, sizeof r.szFileName, "file%07u.dat", static_cast<unsigned>(i));
    std::snprintf(r.szPath, sizeof r.szPath, "\\data\\d%05u\\", static_cast<unsigned>(i % 20000));
    std::snprintf(r.szFileType, sizeof r.szFileType, "ext2/ext3");
    compare::set_file_size(r, size);
    r.mtime = 1600000000u + i;
    return r;
}

struct Sides {
    compare::FileList master, slave;
    Sides() {
        for (uint32_t i = 0; i < kFiles; ++i) {
            master.add(record_of(i, i * 37u));
            if (i % 1000 == 1) continue;  // missing on the slave
            slave.add(record_of(i, i % 100 == 0 ? i * 37u + 1 : i * 37u));
            if (i % 1000 == 2) slave.add(record_of(kFiles + i, 5));  // the slave's alone
        }
        master.sort();
        slave.sort();
    }
};

Sides &sides() {
    static Sides made;
    return made;
}

void BM_Compare1MFiles(benchmark::State &state) {
    Sides &s = sides();
    for (auto _ : state) {
        uint32_t findings = 0;
        compare::compare_lists(s.master, s.slave, 2,
                               [&](const compare::ResultRecord &, uint32_t, uint32_t) { ++findings; });
        benchmark::DoNotOptimize(findings);
    }
}
BENCHMARK(BM_Compare1MFiles)->Unit(benchmark::kMillisecond);

void BM_Plan1MFiles(benchmark::State &state) {
    Sides &s = sides();
    test_tree::TempTree master, slave;
    syncing::PlanInput input;
    input.master_root = master.root_text();
    input.slave_root = slave.root_text();
    input.master = &s.master;
    input.slave = &s.slave;
    input.options.mode = syncing::Mode::Mirror;
    for (auto _ : state) {
        syncing::Plan plan;
        syncing::make_plan(input, &plan);
        benchmark::DoNotOptimize(plan.actions.size());
    }
}
BENCHMARK(BM_Plan1MFiles)->Unit(benchmark::kMillisecond);

}  // namespace
