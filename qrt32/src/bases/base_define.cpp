// Defining the description tables of a base and the member tables they
// describe.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Creates, opens and reads the two tables that describe a base: a head table with one record per
// member and a structure table with one row per member field. CreateTTs and DefineTTs build both
// from the fixed layouts below. DefineBase and CreateBase walk the head records; collect_member
// gathers a Member from both tables and define_member hands it to DefineTable. DefineBase needs
// the description tables defined beforehand and opens its members, while CreateBase loads the
// descriptions from their files and closes each member it creates. In both walks a failure stops
// further members from being defined.
struct Layout {
    const char *fallback;
    uint16_t count;
    const char *const *names;
    const char *const *types;
};

// Entry i pairs with entry i of the type array, and both must hold as many entries as the count in
// kHead. collect_member looks head fields up by these names.
const char *const kHeadNames[] = {"IdTable", "DataFile", "Flags", "NbField", "OpenFlag",
                                  "CloseFlag", "MaxRecs", "SortFlag", "SortFld", "XREFCHK"};
const char *const kHeadTypes[] = {"STRING20", "STRING80", "INTEGER", "INTEGER", "INTEGER",
                                  "INTEGER", "INTEGER", "INTEGER", "INTEGER", "LONGINT"};
// collect_member reads these by position (1, 2, 3), not by name, so their order matters.
const char *const kStructNames[] = {"IdTable", "Fields", "Types"};
const char *const kStructTypes[] = {"STRING20", "STRING20", "STRING20"};
const Layout kHead = {"BaseHead", 10, kHeadNames, kHeadTypes};
const Layout kStruct = {"BaseStruct", 3, kStructNames, kStructTypes};

// Text longer than TB_NAME_SLOT - 1 characters is cut; the zero fill keeps the last byte as
// terminator.
void to_slot(const std::string &text, TbName slot) {
    std::memset(slot, 0, TB_NAME_SLOT);
    std::memcpy(slot, text.data(), text.size() < TB_NAME_SLOT - 1 ? text.size() : TB_NAME_SLOT - 1);
}

// Defines one description table for `path`; answers the table's name
// through `name` and DefineTable's result.
intptr_t define_description(int32_t client, const char *path, const Layout &layout,
                            std::string &name) {
    name = qrt::paths::base_name(path);
    // A path without a file name, such as one ending in a separator, takes the layout's own name.
    if (name.empty()) name = layout.fallback;
    std::vector<TbName> names(layout.count + 1u), types(layout.count + 1u);
    std::memset(names.data(), 0, names.size() * sizeof(TbName));
    std::memset(types.data(), 0, types.size() * sizeof(TbName));
    for (uint16_t i = 0; i < layout.count; ++i) {
        to_slot(layout.names[i], names[i]);
        to_slot(layout.types[i], types[i]);
    }
    return DefineTable(client, name.c_str(), path, TB_STATIC_MEM, layout.count, names.data(),
                       types.data(), 1, TB_SORT_NONE, 0);
}

// Creates (or empties) the file of a description table; a table of that
// name defined before is left alone.
int32_t create_description(int32_t client, const char *path, const Layout &layout) {
    std::string name;
    intptr_t defined = define_description(client, path, layout, name);
    // A nonzero answer that is no result code cannot be passed on as int32_t, so it becomes
    // TB_ERR_OPEN_STATE.
    if (defined != 0)
        return qrt::is_result_code(defined) ? static_cast<int32_t>(defined) : TB_ERR_OPEN_STATE;
    CreateTable(client, name.c_str());
    return CloseTable(client, name.c_str());
}

int32_t open_description(int32_t client, const char *path, const Layout &layout) {
    std::string name;
    intptr_t defined = define_description(client, path, layout, name);
    // A table defined before under the name is opened as it is.
    if (defined != 0 && qrt::is_result_code(defined)) return static_cast<int32_t>(defined);
    return OpenTable(client, name.c_str(), TB_OPEN_NEW);
}

// One member as its head record and the structure rows describe it.
struct Member {
    std::string id, data_file;
    int16_t flags = 0, field_count = 0, max_recs = 0, sort_flag = 0, sort_fields = 0;
    std::vector<TbName> names, types;
};

// Reads head record i and collects the member's fields from the structure
// table.  Answers 0, a failed read's code, 30 (fields missing) or 100 (a type
// of no size).
int32_t collect_member(TableInfo *head, uint32_t i, TableInfo *structure, bool upper_types,
                       Member &m) {
    using qrt::base::field_int;
    using qrt::base::field_text;
    int32_t result = TB_OK;
    int16_t ignored = 0;
    // Reading goes on after a failure, so of several failed head reads the last one's code is
    // kept.
    auto remember = [&result](int32_t r) {
        if (r != TB_OK) result = r;
    };
    remember(field_text(head, i, "IdTable", 0, m.id));
    remember(field_text(head, i, "DataFile", 0, m.data_file));
    remember(field_int(head, i, "Flags", &m.flags));
    remember(field_int(head, i, "NbField", &m.field_count));
    // Read only so that a missing or too small flag field counts as a failure; the value is
    // dropped.
    remember(field_int(head, i, "OpenFlag", &ignored));
    remember(field_int(head, i, "CloseFlag", &ignored));
    remember(field_int(head, i, "MaxRecs", &m.max_recs));
    remember(field_int(head, i, "SortFlag", &m.sort_flag));
    remember(field_int(head, i, "SortFld", &m.sort_fields));
    // Must come before the cast: -1 as size_t would ask for an enormous vector.
    if (m.field_count < 0) return TB_ERR_BASE_FIELDS;
    size_t wanted = static_cast<size_t>(m.field_count);
    m.names = std::vector<TbName>(wanted + 1);  // zeroed slots
    m.types = std::vector<TbName>(wanted + 1);
    size_t found = 0;
    // Rows of several members may be mixed; row order gives field order, and the scan stops once
    // NbField rows are found. With NbField 2 and owners A, B, A, A, member A takes rows 1 and 3,
    // and row 4 is not read.
    for (uint32_t j = 1; found < wanted && j <= TbGetNbRecs(structure); ++j) {
        std::string owner, field, type;
        field_text(structure, j, nullptr, 1, owner);
        if (owner != m.id) continue;
        field_text(structure, j, nullptr, 2, field);
        field_text(structure, j, nullptr, 3, type);
        if (upper_types) type = qrt::paths::upper(type);
        to_slot(field, m.names[found]);
        to_slot(type, m.types[found]);
        // The scan continues past a bad type, so a field count that falls short afterwards
        // replaces this code.
        if (GetTypeSize(m.types[found]) <= 0) result = TB_ERR_BASE_TYPE;
        ++found;
    }
    if (found != wanted) result = TB_ERR_BASE_FIELDS;
    return result;
}

// An empty file name is passed as null, and only the low byte of the sort flag goes on: 0x0102
// becomes 2.
intptr_t define_member(int32_t client, const Member &m, const std::string &file) {
    return DefineTable(client, m.id.c_str(), file.empty() ? nullptr : file.c_str(), m.flags,
                       m.field_count, m.names.data(), m.types.data(), m.max_recs,
                       m.sort_flag & 0xFF, m.sort_fields);
}

}  // namespace

extern "C" {

int32_t CreateTTs(int32_t client, const char *headPath, const char *structPath) {
    create_description(client, headPath, kHead);
    return create_description(client, structPath, kStruct);
}

int32_t DefineTTs(int32_t client, const char *headPath, const char *structPath) {
    open_description(client, headPath, kHead);
    return open_description(client, structPath, kStruct);
}

intptr_t DefineBase(int32_t client, const char *headName, const char *structName) {
    TableInfo *head = GetTableInfo(client, headName);
    TableInfo *structure = GetTableInfo(client, structName);
    if (!head || !structure) return TB_OK;
    intptr_t result = TB_OK;
    for (uint32_t i = 1; i <= TbGetNbRecs(head); ++i) {
        Member m;
        int32_t collected = collect_member(head, i, structure, true, m);
        // A later record that cannot be collected still replaces the answer, although defining has
        // stopped.
        if (collected != TB_OK) result = collected;
        if (result != TB_OK) continue;  // after the first failure no member is defined
        result = define_member(client, m, m.data_file);
        if (result == TB_OK) OpenTable(client, m.id.c_str(), TB_OPEN_NEW);
    }
    return result;
}

intptr_t CreateBase(int32_t client, const char *headPath, const char *structPath) {
    char head_name[TB_NAME_SLOT] = "", struct_name[TB_NAME_SLOT] = "";
    intptr_t head_loaded = fOpenTable(client, headPath, head_name, TB_OPEN_READ);
    intptr_t struct_loaded = fOpenTable(client, structPath, struct_name, TB_OPEN_READ);
    // Only TB_OK means this call loaded the table. Otherwise the pointer stays null, which skips
    // the member loop and keeps the closing step below from touching that table.
    TableInfo *head = head_loaded == TB_OK ? GetTableInfo(client, head_name) : nullptr;
    TableInfo *structure = struct_loaded == TB_OK ? GetTableInfo(client, struct_name) : nullptr;
    intptr_t result = TB_OK;
    // Member files go beside the head file.
    std::string directory = qrt::paths::split(headPath).directory;
    for (uint32_t i = 1; head && structure && i <= TbGetNbRecs(head); ++i) {
        Member m;
        int32_t collected = collect_member(head, i, structure, false, m);
        if (collected != TB_OK) result = collected;
        if (result != TB_OK) continue;
        // With the head in C:\BASE\, CLIENT.DAT becomes C:\BASE\CLIENT.DAT; a name starting with a
        // separator or drive stays as it is.
        result = define_member(client, m, qrt::paths::resolve(directory, m.data_file.c_str()));
        if (result != TB_OK) continue;  // a member defined before is left as it was
        CreateTable(client, m.id.c_str());
        CloseTable(client, m.id.c_str());
    }
    if (head) CloseTable(client, head_name);
    if (structure) CloseTable(client, struct_name);
    return result;
}

}  // extern "C"
