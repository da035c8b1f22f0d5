// A command for timing whole scans with hyperfine:
//   scan_tree [--list] [--crc | --read-only | --walk-only] [--filters FILE.MBF] DIR...
//   scan_tree --write-filters FILE.MBF
// scans the directories into a file table the way the comparer does (with
// CRCs on request, with the filter lists of a filter base file), with
// --list into a compact file list, as the dialogs and the command line
// scan (sorted on name and directory at the end), or with
// --read-only only reads every file's bytes once through the same walk (the
// baseline a CRC scan is measured against), or with --walk-only only walks:
// what the walk and the reader cost apart from the table and the CRC.
// --write-filters writes the filter base the filtered scan is timed with
// (filter_fixture.h).
#include "filter_fixture.h"
#include "compare/scan.h"
#include "qrt32.h"
#include "walk/walk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint64_t walk_or_read(const std::vector<std::string> &dirs, bool read) {
    static uint8_t buffer[1 << 16];
    uint64_t bytes = 0;
    walk::WalkOptions options;
    options.recurse = true;
    for (const std::string &dir : dirs)
        walk::WalkDirectory(dir, options, walk::kTopDepth,
                                [&](const std::string &path, const platform::DirEntry &, const platform::PathStatus &) {
                                    if (!read) return void(++bytes);
                                    platform::QuietReader reader(path.c_str());
                                    for (int32_t got; (got = reader.read(buffer, sizeof buffer)) > 0;) bytes += static_cast<uint64_t>(got);
                                });
    return bytes;
}

int write_filters(const char *path) {
    compare::FilterTexts texts = benchmark_filter_texts();
    int32_t cursor = 0;
    compare::open_filter_base(cursor, path);
    if (compare::store_filter_texts(cursor, texts).total() != 0 || compare::save_filter_base(cursor, path) != TB_OK) {
        std::fprintf(stderr, "could not write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    bool crc = false, read_only = false, walk_only = false, into_list = false;
    const char *filters = nullptr;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--crc") == 0) crc = true;
        else if (std::strcmp(argv[i], "--list") == 0) into_list = true;
        else if (std::strcmp(argv[i], "--read-only") == 0) read_only = true;
        else if (std::strcmp(argv[i], "--walk-only") == 0) walk_only = true;
        else if (std::strcmp(argv[i], "--write-filters") == 0 && i + 1 < argc) return write_filters(argv[i + 1]);
        else if (std::strcmp(argv[i], "--filters") == 0 && i + 1 < argc) filters = argv[++i];
        else dirs.push_back(argv[i]);
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "usage: scan_tree [--list] [--crc | --read-only | --walk-only] [--filters FILE.MBF] DIR...\n"
                             "       scan_tree --write-filters FILE.MBF\n");
        return 2;
    }
    if (read_only || walk_only) {
        const unsigned long long n = walk_or_read(dirs, read_only);
        std::printf(read_only ? "%llu bytes read\n" : "%llu files walked\n", n);
        return 0;
    }
    compare::ScanSettings settings;
    settings.table = "MASTER";
    settings.crc_wanted = crc;
    if (filters && compare::open_filter_file(filters, &settings.base_cursor) != TB_OK) {
        std::fprintf(stderr, "%s is no filter base file\n", filters);
        return 2;
    }
    compare::FileList list;
    if (into_list) settings.list = &list;
    compare::Scan scan(settings);
    compare::ScanResult result = scan.run(dirs);
    const uint32_t crc_unread = result.crc_unread;
    const uint32_t not_read = result.walk_counts.directories_not_read();
    std::printf("%u records, %u files visited, %u left out, %u directories not read, %u CRCs not read\n",
                result.files(), result.visited, result.left_out(), not_read, crc_unread);
    const std::string lost = compare::left_out_report(result);
    if (!lost.empty()) std::printf("%s\n", lost.c_str());
    // Every file the walk saw is in the table or counted as left out.
    const uint32_t seen = result.visited + result.walk_counts.entries_left_out();
    if (result.files() + result.left_out() != seen) {
        std::printf("counts do not add up: %u records + %u left out, %u files seen\n", result.files(),
                    result.left_out(), seen);
        return 3;
    }
    return 0;
}
