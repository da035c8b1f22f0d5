// Cursors and clients: taking fresh client numbers and closing clients with
// all their tables.
#include "src/engine/engine.h"

#include <cstring>

namespace {

// The table name of the first SysTab entry, or false when it is empty.
bool first_entry_name(TableInfo *catalogue, char out[22]) {
    // A missing or empty catalogue has no first entry, and this false is what ends the loop in
    // CloseCursorTables.
    if (!catalogue || catalogue->recordCount == 0) return false;
    const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(catalogue, 1));
    // The name is copied out because closing the table shifts the catalogue's records. The 22nd
    // byte ends the text even when all 21 copied bytes are in use.
    std::memcpy(out, record, 21);
    out[21] = '\0';
    return true;
}

// The order matters: the tables are closed while the catalogue still lists them, and the client
// leaves the list before its memory is released. Callers hold the client list lock.
void close_client(TbClient *client) {
    CloseCursorTables(client->clientNumber, client->catalogue);
    qrt::unlink_client(client);
    qrt::destroy_table(client->catalogue);
    qrt::release(client);
}

}  // namespace

extern "C" {

int32_t TbGetCursor(int32_t ownerKey) {
    // The lock covers both reading the newest number and adding the client, so two callers cannot
    // take the same number.
    platform::Hold hold(qrt::client_list_lock());
    TbClient *newest = qrt::client_list();
    uint16_t number = static_cast<uint16_t>(newest ? newest->clientNumber + 1 : 1);
    TbClient *client = GetTbClient(number, 1);
    if (!client) return 0;
    client->ownerKey = static_cast<uint16_t>(ownerKey & 0xFFFF);
    return number;
}

int32_t CloseCursorTables(int32_t client, TableInfo *catalogue) {
    int32_t result = TB_OK;
    char name[22];
    // Every close removes the first entry and the rest move down.
    while (first_entry_name(catalogue, name)) {
        uint16_t before = catalogue->recordCount;
        // The answer is that of the last close; an empty catalogue gives TB_OK.
        result = CloseTable(client, name);
        if (catalogue->recordCount == before) TbDeleteRecord(catalogue, 1);  // never loop
    }
    return result;
}

int32_t CloseCursor(int32_t client) {
    platform::Hold hold(qrt::client_list_lock());
    TbClient *c = GetTbClient(client, 0);
    if (c) close_client(c);
    return TB_OK;
}

int32_t ClientDone(int32_t ownerKey) {
    platform::Hold hold(qrt::client_list_lock());
    uint16_t key = static_cast<uint16_t>(ownerKey & 0xFFFF);
    for (TbClient *c = qrt::client_list(); c;) {
        // The link is read first, because close_client releases c.
        TbClient *next = c->next;
        if (c->ownerKey == key) close_client(c);
        c = next;
    }
    return TB_OK;
}

int32_t AllClientDone(void) {
    platform::Hold hold(qrt::client_list_lock());
    for (TbClient *c = qrt::client_list(); c;) {
        TbClient *next = c->next;
        close_client(c);
        c = next;
    }
    return TB_OK;
}

TbClient *GetTableOfClients(void) { return qrt::client_list(); }

int32_t FindTableCursor(const char *table, uint16_t *count, uint16_t *clients) {
    // count carries the room in clients on entry and the number stored on return. The walk stops
    // when the room is full, so further matches go uncounted.
    uint16_t room = count ? *count : 0;
    uint16_t stored = 0;
    for (TbClient *c = qrt::client_list(); c && stored < room; c = c->next)
        if (GetTable(c, table)) clients[stored++] = c->clientNumber;
    if (count) *count = stored;
    return stored > 0 ? TB_OK : TB_ERR_NOT_FOUND;
}

}  // extern "C"
