// Opening a base: from its container, or from the head table's file and one
// table file per member, found relative to the head file's directory.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"

#include <string>

namespace {

// Loads every member the head table lists; answers the first failure, after
// which no further member is loaded.
int32_t load_members(int32_t client, TableInfo *head, const std::string &directory, int32_t mode) {
    int32_t result = TB_OK;
    for (uint32_t i = 1; result == TB_OK && i <= TbGetNbRecs(head); ++i) {
        std::string id, data_file, kept;
        result = qrt::base::field_text(head, i, nullptr, 1, id);
        if (result == TB_OK) result = qrt::base::field_text(head, i, nullptr, 2, data_file);
        // OpenFlag, CloseFlag and XREFCHK must be there, though nothing acts on them.
        for (int32_t field : {5, 6, 10})
            if (result == TB_OK) result = qrt::base::field_text(head, i, nullptr, field, kept);
        if (result != TB_OK) break;
        char name[TB_NAME_SLOT] = "";
        std::string file = qrt::paths::resolve(directory, data_file.c_str());
        result = qrt::base::load_code(fOpenTable(client, file.c_str(), name, mode));
    }
    return result;
}

}  // namespace

extern "C" {

int32_t OpenBase(int32_t client, const char *path, int32_t mode) {
    if (!path) return TB_ERR_NO_FILE;
    if (IsMFPFile(path)) return MBFOpenAll(client, path, mode);
    std::string head_name = qrt::paths::base_name(path);
    char loaded[TB_NAME_SLOT] = "";
    int32_t result = qrt::base::load_code(fOpenTable(client, path, loaded, TB_OPEN_READ));
    if (result != TB_OK) return result;
    TableInfo *head = GetTableInfo(client, loaded);
    result = load_members(client, head, qrt::paths::split(path).directory, mode);
    SetTableType(client, loaded, 2);
    bool rename = result == TB_OK && TbGetNbRecs(head) > 0 && head_name != loaded &&
                  !GetTableInfo(client, head_name.c_str());
    if (rename) RenameTable(client, loaded, head_name.c_str());
    return result;
}

}  // extern "C"
