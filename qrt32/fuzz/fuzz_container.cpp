// Fuzz target: any bytes as a container file, through every container reader.
#include "qrt32.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory of our own: ExtractHeader writes the index beside the
// container.  Removed with what it holds when the fuzzer ends.
class ScratchDir {
public:
    ScratchDir() : path_("/tmp/qrt-fuzz-mbf-" + std::to_string(getpid())) { mkdir(path_.c_str(), 0700); }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

const std::string &scratch_dir() {
    static const ScratchDir dir;
    return dir.path();
}

void touch_records(int32_t client, const char *name) {
    TableInfo *t = GetTableInfo(client, name);
    for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) TbGetRecordAddress(t, i);
}

void quiet_box(const char *, const char *) {}

uint32_t get32(const uint8_t *at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Whether two entries of the index claim the same bytes, read straight from
// the input: a container like that must never load, or a table would be read
// under another's name.
bool entries_overlap(const uint8_t *data, size_t size) {
    const size_t kIndexEntries = 29 + 151 + 42 * 9, kEntry = 115;
    if (size < 29) return false;
    const size_t entries = data[23] | (data[24] << 8);
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = kIndexEntries + kEntry * i;
        if (at + kEntry > size) return false;  // no such index: nothing loads anyway
        const uint64_t start = get32(data + at + 111), length = get32(data + at + 103);
        if (length) ranges.emplace_back(start, start + length);
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    platform::observe_boxes(quiet_box);
    const std::string path = scratch_dir() + "/FUZZ.MBF";
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    IsMFPFile(path.c_str());
    if (MBFOpenAll(30, path.c_str(), TB_OPEN_UPDATE) == 0) {
        if (entries_overlap(data, size)) __builtin_trap();
        touch_records(30, "FUZZ");
    }
    if (OpenMBaseTable(35, path.c_str(), "FUZZ") == 0 && entries_overlap(data, size)) __builtin_trap();
    char name[32] = "";
    if (MFPOpenHeader(31, path.c_str(), name) == 0) touch_records(31, name);
    OpenMBaseTable(32, path.c_str(), "FUZZ.MBF");
    TableInfo *index = nullptr;
    if (ExtractHeader(path.c_str(), &index, 33) == 0 && index)
        for (uint16_t i = 1; i <= TbGetNbRecs(index); ++i) GetTmpBuffSize(index, 1, i);
    int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file >= 0) {
        TableInfo *t = nullptr;
        ReadTableImage(34, file, MFPHeadSize(), &t);
        platform::file_close(file);
    }
    AllClientDone();
    return 0;
}
