// The base operations that walk the head table and apply a table operation
// to every member in turn.  A failed field read is remembered (the last one
// wins) and the walk goes on; members that are not defined are skipped.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using qrt::base::field_int;
using qrt::base::field_text;

// A base named by its path: its directory and head table.
struct Base {
    std::string directory;
    TableInfo *head = nullptr;
    bool loaded = false;  // this call loaded the head table
    int32_t result = TB_OK;
};

// The head table, loaded from the path in `mode` when it is not defined.
Base find_base(int32_t client, const char *path, int32_t mode) {
    Base b;
    b.directory = qrt::paths::split(path).directory;
    b.head = qrt::base::find_or_load_head(client, path, mode, &b.result, &b.loaded);
    return b;
}

// The head table only when it is already defined.
Base open_base(int32_t client, const char *path) {
    Base b;
    b.directory = qrt::paths::split(path).directory;
    b.head = GetTableInfo(client, qrt::paths::base_name(path).c_str());
    return b;
}

void remember(int32_t &result, int32_t code) {
    if (code != TB_OK) result = code;
}

// The member of head record i: its IdTable, and its table when defined.
TableInfo *member(int32_t client, TableInfo *head, uint32_t i, std::string &id, int32_t &result) {
    remember(result, field_text(head, i, "IdTable", 0, id));
    TableInfo *t = GetTableInfo(client, id.c_str());
    return t == head ? nullptr : t;  // the head never counts as its own member
}

// SaveTable to a path of our own (SaveTable rewrites the buffer it is given).
int32_t save_to(int32_t client, const char *table, const std::string &path) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    return SaveTable(client, table, buffer.data());
}

// Calls visit(i, id, table) for every record i of the head, with the
// member's IdTable and its table (null when it is not defined); a failed
// IdTable read is remembered in `result`.
template <typename Visit>
void walk_members(int32_t client, TableInfo *head, int32_t &result, Visit visit) {
    for (uint32_t i = 1; i <= TbGetNbRecs(head); ++i) {
        std::string id;
        TableInfo *t = member(client, head, i, id, result);
        visit(i, id, t);
    }
}

// Applies `op` (given the base and a member's name) to every defined member
// of the base at `path`, whose head must be defined already; the last
// failure is the result.
template <typename Operation>
int32_t apply_to_members(int32_t client, const char *path, Operation op) {
    Base b = open_base(client, path);
    if (!b.head) return TB_ERR_NOT_FOUND;
    int32_t result = TB_OK;
    walk_members(client, b.head, result, [&](uint32_t, const std::string &id, TableInfo *t) {
        if (t) remember(result, op(b, id));
    });
    return result;
}

// Saves every defined member to its DataFile, relative to `directory`.
int32_t save_members(int32_t client, TableInfo *head, const std::string &directory) {
    int32_t result = TB_OK;
    walk_members(client, head, result, [&](uint32_t i, const std::string &id, TableInfo *t) {
        std::string data_file;
        int16_t flag = 0;
        remember(result, field_text(head, i, "DataFile", 0, data_file));
        remember(result, field_int(head, i, "OpenFlag", &flag));
        remember(result, field_int(head, i, "CloseFlag", &flag));
        if (t) remember(result, save_to(client, id.c_str(), qrt::paths::resolve(directory, data_file.c_str())));
    });
    return result;
}

}  // namespace

extern "C" {

int32_t CloseBase(int32_t client, const char *path) {
    Base b = find_base(client, path, TB_OPEN_READ);
    if (!b.head) return b.result;
    int32_t ignored = TB_OK;
    walk_members(client, b.head, ignored, [client](uint32_t, const std::string &id, TableInfo *t) {
        if (t) CloseTable(client, id.c_str());
    });
    std::string head_name = b.head->name ? b.head->name : "";
    return CloseTable(client, head_name.c_str());
}

int32_t SaveBase(int32_t client, const char *path) {
    std::string directory = qrt::paths::split(path).directory;
    int32_t result = TB_OK;
    TableInfo *head = GetTableInfo(client, qrt::paths::base_name(path).c_str());
    if (head && head->fileName)
        remember(result, save_to(client, head->name, qrt::paths::resolve(directory, head->fileName)));
    Base b = head ? open_base(client, path) : find_base(client, path, TB_OPEN_READ);
    if (!b.head) return b.result;
    remember(result, save_members(client, b.head, b.directory));
    return result;
}

int32_t SaveAsBase(int32_t client, const char *headName, const char *newPath) {
    TableInfo *head = GetTableInfo(client, headName);
    if (!head || !newPath) return TB_ERR_NOT_FOUND;
    int32_t result = save_to(client, head->name, newPath);
    remember(result, save_members(client, head, qrt::paths::split(newPath).directory));
    return result;
}

int32_t SaveBase2Tables(int32_t client, const char *path) {
    return apply_to_members(client, path, [client](const Base &b, const std::string &id) {
        return save_to(client, id.c_str(), b.directory + id + ".db");
    });
}

int32_t ResetBase(int32_t client, const char *path) {
    return apply_to_members(client, path, [client](const Base &, const std::string &id) {
        return ResetTable(client, id.c_str());
    });
}

int32_t SortBase(int32_t client, const char *path) {
    Base b = find_base(client, path, TB_OPEN_READ);
    if (!b.head) return b.result;
    int32_t result = TB_OK;
    walk_members(client, b.head, result, [&](uint32_t i, const std::string &id, TableInfo *t) {
        int16_t ignored = 0;
        remember(result, field_int(b.head, i, "SortFlag", &ignored));
        remember(result, field_int(b.head, i, "SortFld", &ignored));
        // Each member is sorted by its own order and key count.  Its flags
        // say it is sorted already, which SortTable would take at its word:
        // records set or appended since may stand out of order.
        if (t && result == TB_OK) {
            uint16_t order = t->sortOrder, keys = t->keyFieldCount;
            t->sortOrder = TB_SORT_NONE;
            SortTable(client, id.c_str(), order, keys);
            t->sortOrder = order;
        }
    });
    return result;
}

int32_t CheckBase(int32_t client, const char *path, char *text) {
    std::string missing = "Files Not Found : ";
    Base b = find_base(client, path, TB_OPEN_READ);
    int32_t result = b.result;
    for (uint32_t i = 1; b.head && i <= TbGetNbRecs(b.head); ++i) {
        std::string data_file;
        remember(result, field_text(b.head, i, "DataFile", 0, data_file));
        if (!Exists(qrt::paths::resolve(b.directory, data_file.c_str()).c_str())) {
            result = TB_ERR_NOT_FOUND;
            missing += "  " + data_file;
        }
    }
    if (b.loaded) CloseTable(client, b.head->name);
    if (text) std::memcpy(text, missing.c_str(), missing.size() + 1);
    return result;
}

int32_t DeleteBaseDb(int32_t client, const char *path, int32_t closeHead) {
    Base b = find_base(client, path, TB_OPEN_READ);
    if (!b.head) return b.result;
    int32_t result = TB_OK;
    std::string head_file = path ? path : "";
    for (uint32_t i = 1; i <= TbGetNbRecs(b.head); ++i) {
        std::string data_file;
        remember(result, field_text(b.head, i, "DataFile", 0, data_file));
        std::string file = qrt::paths::resolve(b.directory, data_file.c_str());
        // The head table's own file is never deleted.
        if (!data_file.empty() && file != head_file && Exists(file.c_str())) platform::file_delete(file.c_str());
    }
    if (closeHead) CloseTable(client, b.head->name);
    return result;
}

int32_t DeleteBase(int32_t client, const char *path) { return DeleteBaseDb(client, path, 1); }

int32_t IsBaseModified(int32_t client, const char *path) {
    Base b = find_base(client, path, TB_OPEN_READ);
    if (!b.head) return 0;
    int32_t result = TB_OK;
    for (uint32_t i = 1; result == TB_OK && i <= TbGetNbRecs(b.head); ++i) {
        std::string id;
        TableInfo *t = member(client, b.head, i, id, result);
        if (t && result == TB_OK && t->modified) return t->modified;
    }
    return 0;
}

int32_t SetBaseModified(int32_t client, const char *path, int32_t flag) {
    Base b = open_base(client, path);
    if (!b.head) return TB_OK;
    int32_t ignored = TB_OK;
    walk_members(client, b.head, ignored, [flag](uint32_t, const std::string &, TableInfo *t) {
        if (t) t->modified = static_cast<uint8_t>(flag & 0xFF);
    });
    return TB_OK;
}

uint32_t BaseSize(int32_t client, const char *path) {
    Base b = find_base(client, path, TB_OPEN_UPDATE);
    if (!b.head) return 0;
    uint32_t size = TbTableSize(b.head);
    int32_t result = TB_OK;
    for (uint32_t i = 1; result == TB_OK && i <= TbGetNbRecs(b.head); ++i) {
        std::string id;
        TableInfo *t = member(client, b.head, i, id, result);
        if (t && result == TB_OK) size += TbTableSize(t);
    }
    return size;
}

int32_t IsTableInBase(int32_t client, const char *path, const char *table) {
    Base b = open_base(client, path);
    if (!b.head || !table) return 0;
    char wanted[256];
    qrt::plain_name(table, wanted, sizeof wanted);
    int32_t ignored = TB_OK;
    for (uint32_t i = 1; i <= TbGetNbRecs(b.head); ++i) {
        std::string id;
        ignored = field_text(b.head, i, "IdTable", 0, id);
        if (ignored == TB_OK && id == wanted) return 1;
    }
    return 0;
}

}  // extern "C"
