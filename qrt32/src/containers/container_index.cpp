// The container index: building, searching and maintaining its entries.
//
// Entries are built in a record image of their own, so index operations of
// different threads share no buffer.  Whenever an entry changes size or goes
// away, every offset is recomputed from 0 for the first entry: the offsets
// always describe the data a writer appends in entry order.
#include "src/containers/container.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace qrt::container;

void put_counted(uint8_t *field, uint32_t field_size, const char *text) {
    size_t length = std::strlen(text);
    if (length > field_size - 1) length = field_size - 1;
    std::memset(field, 0, field_size);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text, length);
}

// The identity of an entry for a path: StType 0, FileName and PathName from
// the path (no drive, cut to the fields), in upper case unless `as_given`.
void entry_from_path(const char *path, uint8_t entry[kEntrySize], bool as_given = false) {
    std::memset(entry, 0, kEntrySize);
    char dir[256], name[256], ext[256];
    QRTFileSplit(path, dir, name, ext);
    std::string file_name = std::string(name) + ext;
    if (!as_given) {
        UpperCase(dir);
        UpperCase(&file_name[0]);
    }
    put_counted(entry + kFileName, kFileNameSize, file_name.c_str());
    put_counted(entry + kPathName, kPathNameSize, dir);
}

// Time, attributes and size of the file at `path` (zeros when it cannot be
// opened).  FileDates carries the DOS date in its high 16 bits, so that a
// file rewritten on another day at the same time is told apart.
struct FileFacts {
    bool readable = false;
    uint32_t dates = 0;
    uint16_t attributes = 0;
    uint64_t size = 0;
};

FileFacts facts_of(const char *path) {
    FileFacts facts;
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) return facts;
    uint16_t date = 0, time = 0;
    uint32_t attributes = 0;
    platform::file_dos_date_time(file, &date, &time);
    platform::file_attributes(file, &attributes);
    int64_t size = platform::file_seek(file, 0, platform::Seek::End);
    platform::file_close(file);
    facts.readable = size >= 0;
    facts.dates = (static_cast<uint32_t>(date) << 16) | time;
    facts.attributes = static_cast<uint16_t>(attributes & 0xFFFF);
    facts.size = size < 0 ? 0 : static_cast<uint64_t>(size);
    return facts;
}

void put_facts(uint8_t *entry, const FileFacts &facts) {
    entry[kStType] = 0;
    set_entry_u32(entry, kFileDates, facts.dates);
    entry[kFileAttrib] = static_cast<uint8_t>(facts.attributes & 0xFF);
    entry[kFileAttrib + 1] = static_cast<uint8_t>(facts.attributes >> 8);
    entry[kFileType] = entry[kFileType + 1] = 0;
    uint32_t size = facts.size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(facts.size);
    set_entry_u32(entry, kFileSize, size);
    set_entry_u32(entry, kOrgFileSize, size);
}

// The record holding the entry's StType and FileName, or 0.
uint16_t find_entry(TableInfo *index, const uint8_t *entry) {
    for (uint32_t i = 1; i <= TbGetNbRecs(index); ++i) {
        const uint8_t *stored =
            static_cast<const uint8_t *>(TbGetRecordAddress(index, static_cast<int32_t>(i)));
        if (!stored) break;
        if (stored[kStType] == entry[kStType] &&
            std::memcmp(stored + kFileName, entry + kFileName, 1 + entry[kFileName]) == 0)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

// The offset the next appended entry gets.
uint32_t next_offset(TableInfo *index) {
    uint16_t count = TbGetNbRecs(index);
    if (count == 0) return 0;
    const uint8_t *last = static_cast<const uint8_t *>(TbGetRecordAddress(index, count));
    return last ? entry_u32(last, kOffset) + entry_u32(last, kFileSize) : 0;
}

int32_t append_entry(TableInfo *index, uint8_t *entry) {
    set_entry_u32(entry, kOffset, next_offset(index));
    return TbAddRecord(index, entry, kEntrySize, TB_ADD_LAST);
}

// Adds or replaces the entry recorded as `recorded` (in its own letter case
// when `as_given`), measuring `measured`.
int32_t add_or_replace(const char *measured, const char *recorded, bool as_given,
                       TableInfo *index) {
    uint8_t entry[kEntrySize];
    entry_from_path(recorded, entry, as_given);
    FileFacts facts = facts_of(measured);
    uint16_t recno = find_entry(index, entry);
    if (recno == 0) {
        put_facts(entry, facts);
        return append_entry(index, entry);
    }
    // The stored FileName and PathName stay.
    int32_t result = TbGetRecord(index, recno, entry, kEntrySize);
    if (result != TB_OK) return result;
    put_facts(entry, facts);
    result = TbSetRecord(index, recno, entry, kEntrySize);
    if (result == TB_OK) renumber_offsets(index);
    return result;
}

// A copy of the caller's path, then the caller's text in upper case.
std::string take_path(char *path) {
    std::string as_given(path);
    UpperCase(path);
    return as_given;
}

}  // namespace

namespace qrt {
namespace container {

TableInfo *new_scratch_index() {
    TbName names[kIndexFields + 1], types[kIndexFields + 1];
    index_layout(names, types);
    TableInfo *index = NewTable(kIndexName, nullptr, TB_STATIC_MEM, kIndexFields, names, types, 1);
    if (!index) return nullptr;
    index->openMode = TB_OPEN_NEW;
    if (TbOpenTable(index, TB_OPEN_NEW) != TB_OK) {
        destroy_table(index);
        return nullptr;
    }
    return index;
}

int32_t add_table_entry(TableInfo *index, TableInfo *table) {
    uint8_t entry[kEntrySize] = {0};
    if (table->fileName && table->fileName[0]) {
        char dir[256], name[256], ext[256];
        QRTFileSplit(table->fileName, dir, name, ext);
        std::string file_name = std::string(name) + ext;
        UpperCase(&file_name[0]);
        put_counted(entry + kFileName, kFileNameSize, file_name.c_str());
    } else {
        char name[kFileNameSize];
        plain_name(table->name ? table->name : "", name, sizeof name);
        UpperCase(name);
        std::memcpy(entry + kFileName, name, std::strlen(name));
    }
    put_counted(entry + kPathName, kPathNameSize, " ");
    uint32_t size = TbfHeaderSize(table) + static_cast<uint32_t>(table->recordSize) * table->recordCount;
    set_entry_u32(entry, kFileSize, size);
    set_entry_u32(entry, kOrgFileSize, size);
    return append_entry(index, entry);
}

}  // namespace container
}  // namespace qrt

extern "C" {

int32_t New_MFP(int32_t client, const char *name, TableInfo **index) {
    if (index) *index = nullptr;
    char plain[TB_NAME_SLOT];
    qrt::plain_name(name, plain, sizeof plain);
    char file[TB_NAME_SLOT + 4];
    std::snprintf(file, sizeof file, "%s.SHT", plain);
    TbName names[kIndexFields + 1], types[kIndexFields + 1];
    index_layout(names, types);
    intptr_t defined = DefineTable(client, plain, file, TB_STATIC_MEM, kIndexFields, names, types,
                                   1, TB_SORT_NONE, 0);
    if (defined != 0)
        return qrt::is_result_code(defined) ? static_cast<int32_t>(defined) : TB_ERR_OPEN_STATE;
    int32_t result = OpenTable(client, plain, TB_OPEN_NEW);
    if (index) *index = GetTableInfo(client, plain);
    return result;
}

int32_t Add2Header(char *path, TableInfo *index) {
    if (!path || !index) return TB_ERR_NOT_FOUND;
    std::string as_given = take_path(path);
    return add_or_replace(as_given.c_str(), path, false, index);
}

int32_t Import2Header(char *source, const char *recorded, TableInfo *index) {
    if (!source || !recorded || !index) return TB_ERR_NOT_FOUND;
    std::string as_given = take_path(source);
    return add_or_replace(as_given.c_str(), recorded, true, index);
}

int32_t AddTable2Header(int32_t client, const char *table, TableInfo *index) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t || !index) return TB_ERR_NOT_FOUND;
    return add_table_entry(index, t);
}

int32_t DeleteInHeader(char *path, TableInfo *index) {
    if (!path || !index) return TB_ERR_NOT_FOUND;
    UpperCase(path);
    uint8_t entry[kEntrySize];
    entry_from_path(path, entry);
    uint16_t recno = find_entry(index, entry);
    if (recno == 0) return TB_ERR_NOT_FOUND;
    int32_t result = TbDeleteRecord(index, recno);
    if (result == TB_OK) renumber_offsets(index);
    return result;
}

int32_t FindInHeader(char *path, TableInfo *index, uint16_t *recno) {
    if (recno) *recno = 0;
    if (!path || !index) return TB_ERR_NOT_FOUND;
    UpperCase(path);
    uint8_t entry[kEntrySize];
    entry_from_path(path, entry);
    uint16_t found = find_entry(index, entry);
    if (recno) *recno = found;
    return found ? TB_OK : TB_ERR_NOT_FOUND;
}

int32_t Modified(char *path, TableInfo *index, int32_t recno) {
    if (!path || !index) return 1;
    std::string as_given = take_path(path);
    const uint8_t *entry =
        static_cast<const uint8_t *>(TbGetRecordAddress(index, static_cast<int32_t>(recno & 0xFFFF)));
    FileFacts facts = facts_of(as_given.c_str());
    if (!entry || !facts.readable) return 1;
    uint32_t stored = entry_u32(entry, kFileDates);
    // Entries of older writers hold the time of day only.
    uint32_t now = (stored >> 16) == 0 ? (facts.dates & 0xFFFF) : facts.dates;
    return stored == now && entry_u32(entry, kFileSize) == facts.size ? 0 : 1;
}

uint32_t GetTmpBuffSize(TableInfo *index, int32_t first, int32_t last) {
    if (!index) return 0;
    uint32_t from = static_cast<uint32_t>(first & 0xFFFF), to = static_cast<uint32_t>(last & 0xFFFF);
    if (from < 1) from = 1;
    if (to > TbGetNbRecs(index)) to = TbGetNbRecs(index);
    uint32_t sum = 0;
    for (uint32_t i = from; i <= to; ++i) {
        const uint8_t *entry =
            static_cast<const uint8_t *>(TbGetRecordAddress(index, static_cast<int32_t>(i)));
        if (entry) sum += entry_u32(entry, kFileSize);
    }
    return sum;
}

}  // extern "C"
