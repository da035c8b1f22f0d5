// A command for timing whole scans with hyperfine:
//   scan_tree [--crc | --read-only] DIR...
// scans the directories into a file table the way the comparer does (with
// CRCs on request), or with --read-only only reads every file's bytes once
// through the same walk: the baseline a CRC scan is measured against.
#include "core/scan.h"
#include "walk/walk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint64_t read_everything(const std::vector<std::string> &dirs) {
    static uint8_t buffer[1 << 16];
    uint64_t bytes = 0;
    walk::WalkOptions options;
    options.recurse = true;
    for (const std::string &dir : dirs)
        walk::WalkDirectory(dir, options, walk::kTopDepth,
                                [&](const std::string &path, const platform::DirEntry &, const platform::PathStatus &) {
                                    platform::QuietReader reader(path.c_str());
                                    for (int32_t got; (got = reader.read(buffer, sizeof buffer)) > 0;) bytes += static_cast<uint64_t>(got);
                                });
    return bytes;
}

}  // namespace

int main(int argc, char **argv) {
    bool crc = false, read_only = false;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--crc") == 0) crc = true;
        else if (std::strcmp(argv[i], "--read-only") == 0) read_only = true;
        else dirs.push_back(argv[i]);
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "usage: scan_tree [--crc | --read-only] DIR...\n");
        return 2;
    }
    if (read_only) {
        std::printf("%llu bytes read\n", static_cast<unsigned long long>(read_everything(dirs)));
        return 0;
    }
    tarvik::ScanSettings settings;
    settings.table = "MASTER";
    settings.crc_wanted = crc;
    tarvik::Scan scan(settings);
    tarvik::ScanResult result = scan.Run(dirs);
    std::printf("%u records, %u files visited, %u left out\n", result.records, result.visited, result.left_out());
    return 0;
}
