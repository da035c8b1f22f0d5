// A command for timing a whole compare with hyperfine:
//   compare_trees [--crc] [--name-only] MASTER_DIR SLAVE_DIR
// scans both trees the way the comparer does (relative paths, so that the
// two roots compare) and compares them, then prints how many files differ in
// each way.  The figure to hold it against: rsync -rn --itemize-changes
// --delete MASTER_DIR/ SLAVE_DIR/ (size and time, no contents).
#include "compare/compare.h"
#include "compare/scan.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

compare::ScanResult scan(const char *table, const std::string &directory, bool crc) {
    compare::ScanSettings settings;
    settings.table = table;
    settings.crc_wanted = crc;
    settings.relative_paths = true;
    compare::Scan run(settings);
    return run.run({directory});
}

// How many results carry each letter.
std::map<char, unsigned> letters_of_output() {
    std::map<char, unsigned> count;
    TableInfo *output = GetTableInfo(compare::kListCursor, "OUTPUT");
    for (uint32_t i = 1; output && i <= TbGetNbRecs(output); ++i) {
        const compare::ResultRecord *r = compare::result_record_at(output, static_cast<uint16_t>(i));
        for (size_t k = 0; k < sizeof r->szDiff && r->szDiff[k]; ++k)
            if (r->szDiff[k] != '-') ++count[r->szDiff[k]];
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    bool crc = false, name_only = false;
    std::string dirs[2];
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--crc") == 0) crc = true;
        else if (std::strcmp(argv[i], "--name-only") == 0) name_only = true;
        else if (given < 2) dirs[given++] = argv[i];
        else given = 3;
    }
    if (given != 2) {
        std::fprintf(stderr, "usage: compare_trees [--crc] [--name-only] MASTER_DIR SLAVE_DIR\n");
        return 2;
    }
    compare::ScanResult master = scan("MASTER", dirs[0], crc);
    compare::ScanResult slave = scan("SLAVE", dirs[1], crc);
    compare::CompareRequest request;
    request.key_fields = name_only ? 1 : 2;
    uint16_t compared = compare::run_compare(request);
    std::map<char, unsigned> letters = letters_of_output();
    std::printf("%u master, %u slave files; %u compared; T %u S %u C %u R %u N %u\n", master.records,
                slave.records, compared, letters['T'], letters['S'], letters['C'], letters['R'], letters['N']);
    return 0;
}
