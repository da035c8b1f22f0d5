// Loading a table file under a name the caller chooses.
//
// fOpenTable names the loaded table after the name stored in the file, or
// after the file's base name when the client holds that name already; a
// caller that wants the table under its own name cannot load a file whose
// two names are both taken in its client.  Here the file is read into a
// client of its own, where every name is free, and the table then moves
// into the caller's client under the chosen name.
#include "src/engine/engine.h"

#include <cstring>

namespace {

// A client number no client has; 0 when every number is taken.
uint16_t unused_client_number() {
    for (uint32_t number = 0xFFFF; number > 0; --number)
        if (!GetTbClient(static_cast<int32_t>(number), 0)) return static_cast<uint16_t>(number);
    return 0;
}

// Moves a table that no catalogue holds into the client under name;
// on failure the table is destroyed.
intptr_t adopt(TbClient *client, TableInfo *t, const char *name) {
    char plain[256];
    qrt::plain_name(name, plain, sizeof plain);
    char *copy = qrt::copy_string(plain);
    if (!copy && plain[0]) {
        qrt::destroy_table(t);
        return TB_ERR_NO_MEMORY;
    }
    qrt::release(t->name);
    t->name = copy;
    qrt::forget_handle(t->catalogueHandle);
    t->catalogueHandle = 0;
    if (qrt::catalogue_enter(client, t) != TB_OK) {
        qrt::destroy_table(t);
        return TB_ERR_NO_MEMORY;
    }
    return TB_OK;
}

}  // namespace

extern "C" {

intptr_t fOpenTableAs(int32_t client, const char *path, const char *name, int32_t mode) {
    if (!name || !*name) return TB_ERR_NOT_FOUND;
    // Catalogue changes go one at a time; the scratch client's number must
    // stay free until the load has made it.
    platform::Hold hold(qrt::client_list_lock());
    TbClient *target = GetTbClient(client, 1);
    if (!target) return TB_ERR_NO_MEMORY;
    if (TableInfo *existing = GetTable(target, name)) return reinterpret_cast<intptr_t>(existing);
    const uint16_t scratch = unused_client_number();
    if (scratch == 0) return TB_ERR_NO_MEMORY;
    char stored[256] = "";
    intptr_t result = fOpenTable(scratch, path, stored, mode);
    if (result == TB_OK) {
        TableInfo *t = GetTableInfo(scratch, stored);
        result = t ? TableDelete(scratch, stored) : TB_ERR_NOT_FOUND;  // the entry goes, not the table
        if (result == TB_OK) result = adopt(target, t, name);
    }
    CloseCursor(scratch);
    return result;
}

}  // extern "C"
