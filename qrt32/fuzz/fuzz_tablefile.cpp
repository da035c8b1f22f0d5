// Fuzz target: any bytes as a table file, through both loaders.
#include "qrt32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const std::string &scratch_path() {
    static const std::string path = "/tmp/qrt-fuzz-" + std::to_string(getpid()) + ".db";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = scratch_path();
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    char name[32] = "";
    if (fOpenTable(20, path.c_str(), name, TB_OPEN_READ) == 0) {
        TableInfo *t = GetTableInfo(20, name);
        for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) TbGetRecordAddress(t, i);
    }
    // The same bytes loaded into a defined table of a fixed layout.
    TbName names[2] = {}, types[2] = {};
    std::snprintf(names[0], TB_NAME_SLOT, "A");
    std::snprintf(names[1], TB_NAME_SLOT, "B");
    std::snprintf(types[0], TB_NAME_SLOT, "WORD");
    std::snprintf(types[1], TB_NAME_SLOT, "CSTRING20");
    DefineTable(21, "FIXED", path.c_str(), 0, 2, names, types, 1, 0, 0);
    OpenTable(21, "FIXED", TB_OPEN_READ);
    AllClientDone();
    return 0;
}
