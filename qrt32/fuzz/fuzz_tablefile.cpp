// Fuzz target: any bytes as a table file, through both loaders and through
// the header and record readers on tables already defined and open.
#include "qrt32.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string &scratch_path() {
    static const std::string path = "/tmp/qrt-fuzz-" + std::to_string(getpid()) + ".db";
    return path;
}

const std::string &saved_path() {
    static const std::string path = "/tmp/qrt-fuzz-" + std::to_string(getpid()) + "-saved.db";
    return path;
}

// Every record read whole, so that a record outside the block is caught;
// then sorted, searched and saved again.
void exercise(int32_t client, const char *name) {
    TableInfo *t = GetTableInfo(client, name);
    if (!t) return;
    std::vector<uint8_t> record(t->recordSize + 1u);
    for (uint32_t i = 1; i <= TbGetNbRecs(t); ++i) {
        TbGetRecord(t, static_cast<int32_t>(i), record.data(), t->recordSize);
        TbGetRecordAddress(t, static_cast<int32_t>(i));
    }
    int32_t keys = t->fieldCount < 3 ? t->fieldCount : 3;
    TbSortTable(t, TB_SORT_ASC, keys);
    if (TbGetNbRecs(t) > 0 && TbGetRecord(t, 1, record.data(), t->recordSize) == TB_OK)
        TbSearchRef(t, keys, record.data());
    RenameTableFile(client, name, saved_path().c_str());
    TbSaveTable(t);
}

// A defined, open table whose header and records are read from the file with
// the header routines: with new arrays (1), or into its own layout (0).
void read_into_defined(const char *path, int32_t allocate, const char *type) {
    TbName names[2] = {}, types[2] = {};
    std::snprintf(names[0], TB_NAME_SLOT, "A");
    std::snprintf(names[1], TB_NAME_SLOT, "B");
    std::snprintf(types[0], TB_NAME_SLOT, "WORD");
    std::snprintf(types[1], TB_NAME_SLOT, "%s", type);
    int32_t count = allocate ? 1 : 2;
    if (DefineTable(22, "HDR", nullptr, 0, count, names, types, 100, 0, 0) != 0) return;
    if (OpenTable(22, "HDR", TB_OPEN_NEW) != TB_OK) return;
    TableInfo *t = GetTableInfo(22, "HDR");
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) return;
    if (ReadTableHeader(file, t, allocate) == TB_OK &&
        ReadTableData(t, file, static_cast<uint32_t>(t->recordSize) * t->recordCount) == TB_OK)
        exercise(22, "HDR");
    platform::file_close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = scratch_path();
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    char name[32] = "";
    if (fOpenTable(20, path.c_str(), name, TB_OPEN_READ) == 0) exercise(20, name);
    // The same bytes loaded into a defined table of a fixed layout.
    TbName names[2] = {}, types[2] = {};
    std::snprintf(names[0], TB_NAME_SLOT, "A");
    std::snprintf(names[1], TB_NAME_SLOT, "B");
    std::snprintf(types[0], TB_NAME_SLOT, "WORD");
    std::snprintf(types[1], TB_NAME_SLOT, "CSTRING20");
    DefineTable(21, "FIXED", path.c_str(), 0, 2, names, types, 1, 0, 0);
    if (OpenTable(21, "FIXED", TB_OPEN_READ) == TB_OK) exercise(21, "FIXED");
    AllClientDone();
    read_into_defined(path.c_str(), 1, "CSTRING20");
    AllClientDone();
    read_into_defined(path.c_str(), 0, "CSTRING20");
    AllClientDone();
    return 0;
}
