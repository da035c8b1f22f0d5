// Clients, their SysTab catalogues, and defining, finding, opening, closing,
// renaming and deleting tables.
#include "src/engine/engine.h"
#include "src/tables/types.h"

#include <cstddef>
#include <cstring>

// The descriptor and the client record as a 32-bit program compiled against
// qrt32.h reads them: fixed by the 32-bit build's interface.  Other builds
// (64-bit Windows, native) have their own pointer sizes and no such callers.
#define QRT_32BIT_LAYOUT(expression) static_assert(sizeof(void *) != 4 || (expression), #expression)
// On a build with 8-byte pointers the first half of each condition is already true, so these
// checks bind only where pointers take 4 bytes. There, moving or resizing a member ahead of one
// named here stops the build.
QRT_32BIT_LAYOUT(sizeof(TableInfo) == 84);
QRT_32BIT_LAYOUT(offsetof(TableInfo, name) == 4 && offsetof(TableInfo, fieldNames) == 16);
QRT_32BIT_LAYOUT(offsetof(TableInfo, capacity) == 28 && offsetof(TableInfo, recordCount) == 34);
QRT_32BIT_LAYOUT(offsetof(TableInfo, dataHandle) == 36 && offsetof(TableInfo, modified) == 44);
QRT_32BIT_LAYOUT(offsetof(TableInfo, recordBuffer) == 48 && offsetof(TableInfo, tableType) == 66);
QRT_32BIT_LAYOUT(offsetof(TableInfo, applicationName) == 68 && offsetof(TableInfo, fieldSizes) == 72);
QRT_32BIT_LAYOUT(sizeof(TbClient) == 20 && offsetof(TbClient, catalogue) == 12);
#undef QRT_32BIT_LAYOUT

namespace {

// Guarded by client_list_lock(): GetTbClient adds at this head and unlink_client takes records
// out.
TbClient *newest_client = nullptr;  // the client list, newest first

constexpr size_t kIdTable = 21;   // SysTab field 1: idTable BUFFBYTE21
// The name fills bytes 0 to 20, so the handle starts at byte 21, an offset not aligned for a
// 32-bit value. That is why it is moved with memcpy and not read through a pointer.
constexpr size_t kPTable = 21;    // offset of field 2: PTable LONGINT

using qrt::low16;

void make_slots(TbName *slots, const char *const *names, int count) {
    for (int i = 0; i < count; ++i) qrt::name_to_slot(names[i], slots[i], true);
}

// Builds the catalogue through NewTable directly, not define_table: a catalogue is listed in no
// catalogue, itself included, and so its catalogueHandle stays 0.
TableInfo *new_catalogue() {
    static const char *const names[] = {"idTable", "PTable"};
    static const char *const types[] = {"BUFFBYTE21", "LONGINT"};
    TbName name_slots[2], type_slots[2];
    make_slots(name_slots, names, 2);
    make_slots(type_slots, types, 2);
    TableInfo *catalogue = NewTable("SysTab", nullptr, TB_STATIC_MEM, 2, name_slots, type_slots, 1);
    if (!catalogue) return nullptr;
    // Storage as for mode 2, while its own open mode stays 0.
    if (OpenTableStaticMem(catalogue, TB_OPEN_NEW) != TB_OK) {
        // The descriptor is complete by now but no client holds it yet, so it has to be released
        // here.
        qrt::destroy_table(catalogue);
        return nullptr;
    }
    return catalogue;
}

// Expects a number already cut by low16 and the client lock held by the caller, because the list
// can change under the walk.
TbClient *find_client(uint16_t number) {
    for (TbClient *c = newest_client; c; c = c->next)
        if (c->clientNumber == number) return c;
    return nullptr;
}

// A table name as the catalogue keeps it: its characters in either form,
// cut to the 20 that idTable holds before its NUL.  Every look-up compares
// names cut alike, so that a longer name finds the table defined under it.
void catalogue_name(const char *table, char out[kIdTable]) {
    qrt::plain_name(table, out, kIdTable);
}

// The table name of a SysTab record, NUL-terminated, cut as above.
void entry_name(const uint8_t *record, char out[kIdTable]) {
    // The last byte of the field is not copied but set to NUL, so the result ends even when all 20
    // characters are in use.
    std::memcpy(out, record, kIdTable - 1);
    out[kIdTable - 1] = '\0';
}

uint32_t entry_handle(const uint8_t *record) {
    uint32_t handle;
    std::memcpy(&handle, record + kPTable, sizeof handle);
    return handle;
}

void free_slots(TableInfo *t) {
    qrt::release(t->fieldNames);
    qrt::release(t->fieldTypes);
    qrt::release(t->fieldOffsets);
    qrt::release(t->fieldSizes);
}

}  // namespace

namespace qrt {

// Takes no lock itself; a caller that walks the list while other threads may add or unlink clients
// has to hold client_list_lock().
TbClient *client_list() { return newest_client; }

// Only takes the record out of the list; the client and its catalogue are not released. A client
// that is not in the list leaves it unchanged.
void unlink_client(TbClient *client) {
    platform::Hold hold(client_list_lock());
    // Walking the links, not the records, lets the head and a later record be removed by the same
    // assignment.
    for (TbClient **link = &newest_client; *link; link = &(*link)->next) {
        if (*link == client) {
            *link = client->next;
            break;
        }
    }
}

// The entry starts zeroed, so a short name is padded with NULs up to the handle at byte 21. The
// caller has made sure that the name is not in the catalogue, since no duplicate is looked for
// here.
int32_t catalogue_enter(TbClient *client, TableInfo *t) {
    uint8_t entry[TB_SYSTAB_RECORD_SIZE] = {0};
    char upper[kIdTable];
    catalogue_name(t->name ? t->name : "", upper);
    UpperCase(upper);
    std::memcpy(entry, upper, std::strlen(upper));
    uint32_t handle = handle_of(t);
    // Stored before the record is added: when the add fails, destroy_table finds the handle here
    // and gives its number back.
    t->catalogueHandle = handle;
    std::memcpy(entry + kPTable, &handle, sizeof handle);
    return TbAddRecord(client->catalogue, entry, sizeof entry, TB_ADD_LAST) == TB_OK ? TB_OK : TB_ERR_NO_MEMORY;
}

int32_t define_table(int32_t client, const char *table, const char *file, int32_t flags,
                     int32_t count, const TbName *names, const TbName *types, int32_t capacity,
                     int32_t sort_order, int32_t key_count, TableInfo **existing) {
    *existing = nullptr;
    // Definitions and catalogue changes of all threads go one at a time.
    platform::Hold hold(client_list_lock());
    // Creates the client on its first definition, and the client stays even if the definition
    // fails further on. GetTbClient enters the lock already held here, so the lock must let one
    // thread enter it more than once.
    TbClient *c = GetTbClient(client, 1);
    if (!c) return TB_ERR_NO_MEMORY;
    // Checked before the layout, so a name already taken is answered as such even when the types
    // passed are bad.
    if ((*existing = GetTable(c, table)) != nullptr) return TB_ERR_NOT_FOUND;
    // NewTable repeats this check but can only answer null; calling it here first keeps the
    // precise failure code apart from running out of memory.
    int32_t layout = check_layout(types, low16(count));
    if (layout != TB_OK) return layout;
    TableInfo *t = NewTable(table, file, flags, count, names, types, capacity);
    if (!t) return TB_ERR_NO_MEMORY;
    if (catalogue_enter(c, t) != TB_OK) {
        destroy_table(t);
        return TB_ERR_NO_MEMORY;
    }
    // Set once the entry is in, but still under the lock. The order is cut to its low byte and the
    // key count to 16 bits: a sort_order of 0x0102 is stored as 2.
    t->sortOrder = static_cast<uint16_t>(sort_order & 0xFF);
    t->keyFieldCount = low16(key_count);
    return TB_OK;
}

// Also takes descriptors that NewTable gave up halfway, whose unset members are null because the
// block came zeroed. The table must be out of its catalogue first, or the entry would keep a
// handle to released memory.
void destroy_table(TableInfo *t) {
    if (!t) return;
    DeallocateStaticMemTable(t);
    release(t->name);
    release(t->fileName);
    release(t->applicationName);
    release(t->recordBuffer);
    free_slots(t);
    // Has to precede the release of the descriptor that holds the number. A table that was not
    // entered in a catalogue has 0 here, which forget_handle ignores; in 64-bit builds a freed
    // number is given to a later table.
    forget_handle(t->catalogueHandle);
    release(t);
}

}  // namespace qrt

extern "C" {

// ---- Clients ------------------------------------------------------------------------

TbClient *GetTbClient(int32_t client, int32_t create) {
    platform::Hold hold(qrt::client_list_lock());
    // Only the low 16 bits identify a client, so 65537 (0x10001) and 1 are the same one.
    uint16_t number = low16(client);
    TbClient *found = find_client(number);
    if (found || !create) return found;
    // The catalogue and then the record are allocated before the list is touched, so a failure
    // leaves no half-made client behind.
    TableInfo *catalogue = new_catalogue();
    if (!catalogue) return nullptr;
    TbClient *fresh = static_cast<TbClient *>(qrt::alloc_zeroed(sizeof(TbClient)));
    if (!fresh) {
        qrt::destroy_table(catalogue);
        return nullptr;
    }
    fresh->ownerKey = number;
    fresh->tableList = 0;
    fresh->clientNumber = number;
    fresh->catalogue = catalogue;
    fresh->next = newest_client;
    // Linked last, when all members are set.
    newest_client = fresh;
    return fresh;
}

TableInfo *GetSystemTable(int32_t client) {
    TbClient *c = GetTbClient(client, 0);
    return c ? c->catalogue : nullptr;
}

// ---- Lookup ------------------------------------------------------------------------------

TableInfo *SearchSystemTT(TableInfo *catalogue, const char *table, uint16_t *recno) {
    // Cleared first, so callers can take 0 as "no such entry"; record numbers start at 1.
    if (recno) *recno = 0;
    if (!catalogue || !table) return nullptr;
    char wanted[kIdTable];
    catalogue_name(table, wanted);
    // A linear walk in catalogue order. The caller holds the client lock if other threads may
    // change the catalogue.
    for (uint16_t i = 1; i <= catalogue->recordCount; ++i) {
        const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(catalogue, i));
        char name[kIdTable];
        entry_name(record, name);
        if (qrt::compare_nocase(name, wanted) == 0) {
            if (recno) *recno = i;
            return qrt::table_of(entry_handle(record));
        }
    }
    return nullptr;
}

TableInfo *GetTable(TbClient *client, const char *table) {
    if (!client) return nullptr;
    return SearchSystemTT(client->catalogue, table, nullptr);
}

// The catalogue is read under the client lock: another thread may be
// defining or closing a table of the same client, which moves its records.
TableInfo *GetTableInfo(int32_t client, const char *table) {
    platform::Hold hold(qrt::client_list_lock());
    return GetTable(GetTbClient(client, 0), table);
}

// The number holds only until the catalogue changes: deleting an entry can move the ones after it.
int32_t GetTableIdx(int32_t client, const char *table) {
    platform::Hold hold(qrt::client_list_lock());
    TbClient *c = GetTbClient(client, 0);
    if (!c) return 0;
    uint16_t recno = 0;
    SearchSystemTT(c->catalogue, table, &recno);
    return recno;
}

// The last argument is ignored and the look-up goes by name alone.
TableInfo *GetTableInfoIdx(int32_t client, const char *table, int32_t) {
    return GetTableInfo(client, table);
}

uint32_t GetTableList(int32_t) { return 0; }

// ---- Definition --------------------------------------------------------------------------

TableInfo *NewTable(const char *table, const char *file, int32_t flags, int32_t count,
                    const TbName *names, const TbName *types, int32_t capacity) {
    // A count of 65538 (0x10002) defines 2 fields; the arrays passed must hold at least that many
    // slots.
    uint16_t n = low16(count);
    if (qrt::check_layout(types, n) != TB_OK) return nullptr;
    TableInfo *t = static_cast<TableInfo *>(qrt::alloc_zeroed(sizeof(TableInfo)));
    if (!t) return nullptr;
    char plain[256];
    qrt::plain_name(table, plain, sizeof plain);
    // Up to 255 characters are kept here, while the catalogue entry holds the first 20.
    t->name = qrt::copy_string(plain);
    t->fileName = qrt::copy_string(file);
    t->flags = low16(flags);
    t->fieldCount = n;
    // One slot more than the fields need, so that a table without fields still asks for blocks of
    // nonzero size and a null answer can be read as a failed allocation.
    t->fieldNames = static_cast<TbName *>(qrt::alloc_zeroed(sizeof(TbName) * (n + 1u)));
    t->fieldTypes = static_cast<TbName *>(qrt::alloc_zeroed(sizeof(TbName) * (n + 1u)));
    t->fieldOffsets = static_cast<int32_t *>(qrt::alloc_zeroed(sizeof(int32_t) * (n + 1u)));
    t->fieldSizes = static_cast<int32_t *>(qrt::alloc_zeroed(sizeof(int32_t) * (n + 1u)));
    if (!t->fieldNames || !t->fieldTypes || !t->fieldOffsets || !t->fieldSizes) {
        qrt::destroy_table(t);
        return nullptr;
    }
    for (uint16_t i = 0; i < n; ++i) {
        qrt::name_to_slot(names[i], t->fieldNames[i], true);
        qrt::name_to_slot(types[i], t->fieldTypes[i], true);
    }
    // Works from the upper-cased type slots filled just above, so it cannot move ahead of that
    // loop; the record buffer below needs its result.
    t->recordSize = CalculateSize(t->fieldTypes, t->fieldOffsets, t->fieldSizes, n);
    t->version = TB_VERSION;
    t->capacity = low16(capacity);
    t->growth = 25;
    t->applicationName = qrt::copy_string("APPLICATION");
    t->recordBuffer = static_cast<uint8_t *>(qrt::alloc_zeroed(t->recordSize ? t->recordSize : 1));
    // copy_string answers null for an empty name too, so a missing name counts as a failure only
    // when there were characters to copy.
    if (!t->applicationName || !t->recordBuffer || (!t->name && plain[0])) {
        qrt::destroy_table(t);
        return nullptr;
    }
    return t;
}

// A failed definition answers its result code, a name already taken the
// existing descriptor: callers inside the engine use qrt::define_table, which
// keeps the two apart (a descriptor may be any address, a code is small).
intptr_t _DefineTable(int32_t client, const char *table, const char *file, int32_t flags,
                      int32_t count, const TbName *names, const TbName *types,
                      int32_t capacity, int32_t sortOrder, int32_t keyCount) {
    TableInfo *existing = nullptr;
    int32_t result = qrt::define_table(client, table, file, flags, count, names, types, capacity,
                                       sortOrder, keyCount, &existing);
    // The descriptor goes first because the result beside it is then TB_ERR_NOT_FOUND, which would
    // hide the table found.
    return existing ? reinterpret_cast<intptr_t>(existing) : result;
}

// Takes field names and types as plain text and turns them into length-prefixed slots. Plain text
// can be ambiguous: a name starting with '1' (49) passes is_prefixed as if 49 were a length, while
// strPas makes "1ST" into 3, '1', 'S', 'T'.
intptr_t DefineTable(int32_t client, const char *table, const char *file, int32_t flags,
                     int32_t count, const TbName *names, const TbName *types,
                     int32_t capacity, int32_t sortOrder, int32_t keyCount) {
    uint16_t n = low16(count);
    // Scratch slots in length-prefixed form.
    TbName *name_slots = static_cast<TbName *>(qrt::alloc_zeroed(sizeof(TbName) * (n + 1u)));
    TbName *type_slots = static_cast<TbName *>(qrt::alloc_zeroed(sizeof(TbName) * (n + 1u)));
    intptr_t result = TB_ERR_NO_MEMORY;
    if (name_slots && type_slots) {
        for (uint16_t i = 0; i < n; ++i) {
            char plain[TB_NAME_SLOT + 1];
            // The source slot may be filled to its last byte without a NUL, so it is copied into a
            // buffer one byte longer and ended there.
            std::memcpy(plain, names[i], TB_NAME_SLOT);
            plain[TB_NAME_SLOT] = '\0';
            // strPas answers one buffer per thread, so its text must be used before the next call
            // overwrites it. Case is left alone, as NewTable raises it later.
            qrt::name_to_slot(strPas(plain), name_slots[i], false);
            std::memcpy(plain, types[i], TB_NAME_SLOT);
            qrt::name_to_slot(strPas(plain), type_slots[i], false);
        }
        result = _DefineTable(client, table, file, flags, n, name_slots, type_slots, capacity,
                              sortOrder, keyCount);
    }
    qrt::release(name_slots);
    qrt::release(type_slots);
    return result;
}

// ---- Open, close, delete ---------------------------------------------------------------

int32_t OpenTable(int32_t client, const char *table, int32_t mode) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    // A nonzero openMode marks an open table; CloseTable sets it back to 0.
    if (t->openMode) return TB_ERR_OPEN_STATE;
    t->openMode = static_cast<uint8_t>(mode & 0xFF);
    return TbOpenTable(t, mode);
}

// Removes only the catalogue entry and leaves the descriptor allocated; CloseTable is what
// releases it. A known client without such a table answers TB_OK, an unknown client
// TB_ERR_NOT_FOUND.
int32_t TableDelete(int32_t client, const char *table) {
    platform::Hold hold(qrt::client_list_lock());
    TbClient *c = GetTbClient(client, 0);
    if (!c) return TB_ERR_NOT_FOUND;
    uint16_t recno = 0;
    SearchSystemTT(c->catalogue, table, &recno);
    if (!recno) return TB_OK;
    return TbDeleteRecord(c->catalogue, recno);
}

// The lock is held from the look-up to the release, so no other thread can find the table through
// GetTableInfo in between. The descriptor is fetched first because the entry that leads to it is
// about to go. Pointers to it that a caller has kept are invalid afterwards.
int32_t CloseTable(int32_t client, const char *table) {
    platform::Hold hold(qrt::client_list_lock());
    TableInfo *t = GetTableInfo(client, table);
    if (t && t->openMode) {
        t->openMode = 0;
        TbCloseTable(t, 0);
    }
    int32_t result = TableDelete(client, table);
    // No catalogue reaches the descriptor any more.
    if (t) qrt::destroy_table(t);
    return result;
}

// Works on the disk file of a table already defined: the file is opened in Create mode and closed
// again at once. A table without a file name has nothing to create and answers TB_OK.
int32_t CreateTable(int32_t client, const char *table) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    if (t->fileName) {
        int32_t file = platform::file_open(t->fileName, platform::OpenMode::Create);
        if (file >= 0) platform::file_close(file);
    }
    return TB_OK;
}

int32_t ResetTable(int32_t client, const char *table) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    return TbResetTable(t);
}

// ---- Settings --------------------------------------------------------------------------------

int32_t SetTableType(int32_t client, const char *table, int32_t type) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    t->tableType = low16(type);
    return TB_OK;
}

int32_t SetTableGrowth(int32_t client, const char *table, int32_t growth) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    t->growth = low16(growth);
    return TB_OK;
}

int32_t GetTableGrowth(int32_t client, const char *table, uint16_t *growth) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    // A null growth is allowed, and the answer then just tells whether the table exists.
    if (growth) *growth = t->growth;
    return TB_OK;
}

// ---- Renaming --------------------------------------------------------------------------------

int32_t RenameTable(int32_t client, const char *oldName, const char *newName) {
    platform::Hold hold(qrt::client_list_lock());
    TbClient *c = GetTbClient(client, 0);
    if (!c) return TB_ERR_NOT_FOUND;
    uint16_t recno = 0;
    TableInfo *t = SearchSystemTT(c->catalogue, oldName, &recno);
    if (!t) return TB_ERR_NOT_FOUND;
    char plain[256];
    qrt::plain_name(newName, plain, sizeof plain);
    // Copied before anything changes, so running out of memory leaves both the entry and the
    // descriptor with the old name.
    char *copy = qrt::copy_string(plain);
    if (!copy && plain[0]) return TB_ERR_NO_MEMORY;
    uint8_t *entry = static_cast<uint8_t *>(TbGetFieldAddress(c->catalogue, recno, 1));
    // The new characters are copied without a NUL, so the field is cleared first: "CUSTOMERS"
    // renamed to "ORD" would otherwise read "ORDTOMERS".
    std::memset(entry, 0, kIdTable);
    std::memcpy(entry, plain, strnlen(plain, kIdTable - 1));
    // The entry was written in place, not through a Tb operation, so the change has to be recorded
    // by hand.
    qrt::mark_changed(c->catalogue);
    qrt::release(t->name);
    t->name = copy;
    return TB_OK;
}

int32_t RenameTableFile(int32_t client, const char *table, const char *file) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    // Made before the old name is released, so file may point into that name. A null or empty file
    // leaves the table without a file name.
    char *copy = qrt::copy_string(file);
    if (!copy && file && *file) return TB_ERR_NO_MEMORY;
    qrt::release(t->fileName);
    t->fileName = copy;
    return TB_OK;
}

// ---- Names of a descriptor -----------------------------------------------------------------

int32_t TableExists(const TableInfo *table, const char *name) {
    if (!table || !name) return 0;
    char wanted[256];
    qrt::plain_name(name, wanted, sizeof wanted);
    // Compares with the descriptor's own name, not the catalogue entry, so characters past the
    // 20th count here, unlike in SearchSystemTT.
    return qrt::compare_nocase(table->name ? table->name : "", wanted) == 0 ? 1 : 0;
}

int32_t TableExist2(const TableInfo *table, const char *name) {
    // NewTable leaves the name null when it is empty. TableExists would match such a table to an
    // empty name; here it answers 0.
    if (!table || !table->name) return 0;
    return TableExists(table, name);
}

uint16_t CountStrList(const void *head) {
    uint16_t count = 0;
    // Each entry is read as an array of pointers whose second element leads to the next entry:
    // byte 4 with 4-byte pointers, byte 8 with 8-byte ones. The list must end in null, and a null
    // head counts 0.
    for (const void *entry = head; entry; entry = static_cast<const void *const *>(entry)[1]) ++count;
    return count;
}

}  // extern "C"

namespace qrt {

// Collects the pointers into a list of its own, so a caller can close tables while going through
// it without the catalogue records moving underneath. Entries whose handle leads to no table are
// left out.
std::vector<TableInfo *> client_tables(int32_t client) {
    std::vector<TableInfo *> tables;
    TableInfo *catalogue = GetSystemTable(client);
    for (uint16_t i = 1; catalogue && i <= catalogue->recordCount; ++i)
        if (const uint8_t *record = static_cast<const uint8_t *>(TbGetRecordAddress(catalogue, i)))
            if (TableInfo *t = qrt::table_of(entry_handle(record))) tables.push_back(t);
    return tables;
}

}  // namespace qrt
