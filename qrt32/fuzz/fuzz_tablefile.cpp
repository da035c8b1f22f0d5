// Fuzz target: any bytes as a table file, through both loaders and through
// the header and record readers on tables already defined and open.
#include "qrt32.h"
#include "compare/file_tables.h"
#include "compare/list_files.h"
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

bool ends_inside(const char *field, size_t width) { return std::memchr(field, '\0', width) != nullptr; }

bool has_control_or(const char *text, const char *also) {
    for (const char *c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127 || std::strchr(also, *c)) return true;
    return false;
}

// A list the loader takes must hold only records a scan could write: any
// other would be compared as if it meant something.
void load_as_list(const char *path) {
    if (!compare::load_list(compare::kListCursor, path, "MASTER").loaded) return;
    TableInfo *t = GetTableInfo(compare::kListCursor, "MASTER");
    for (uint16_t i = 1; t && i <= TbGetNbRecs(t); ++i) {
        const compare::FileRecord *r = compare::file_record_at(t, i);
        if (!r) __builtin_trap();
        if (!ends_inside(r->szFileName, sizeof r->szFileName) || !ends_inside(r->szPath, sizeof r->szPath) ||
            !ends_inside(r->szFileType, sizeof r->szFileType) || !ends_inside(r->szDiff, sizeof r->szDiff))
            __builtin_trap();
        const size_t directory = std::strlen(r->szPath);
        if (!r->szFileName[0] || has_control_or(r->szFileName, "\\/") || has_control_or(r->szPath, "") ||
            directory == 0 || r->szPath[0] != '\\' || r->szPath[directory - 1] != '\\')
            __builtin_trap();
    }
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
    load_as_list(path.c_str());
    AllClientDone();
    return 0;
}
