// Plausibility checks of a loaded list, record by record.
#include "compare/list_check.h"

#include "compare/file_tables.h"

#include <cstdint>
#include <cstring>

namespace compare {

namespace {

// The search stops at the field's width, so it is valid even on a field that holds no NUL at all.
bool terminated(const char *field, size_t width) { return std::memchr(field, '\0', width) != nullptr; }

bool has_control(const char *text) {
    // The cast matters where char is signed: bytes from 128 up would be negative there, compare
    // below 32 and be taken for control characters.
    for (const char *c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127) return true;
    return false;
}

// What is wrong with one record, or "".
const char *record_fault(const FileRecord &r) {
    // These four tests must stay first: has_control, strpbrk and strlen below run until they meet
    // a NUL and would read past a field that has none.
    if (!terminated(r.szFileName, sizeof r.szFileName)) return "the file name has no end inside its field";
    if (!terminated(r.szPath, sizeof r.szPath)) return "the directory has no end inside its field";
    if (!terminated(r.szFileType, sizeof r.szFileType)) return "the file-system name has no end inside its field";
    if (!terminated(r.szDiff, sizeof r.szDiff)) return "the difference code has no end inside its field";
    if (!r.szFileName[0]) return "the file name is empty";
    if (has_control(r.szFileName)) return "the file name holds a control character";
    if (std::strpbrk(r.szFileName, "\\/")) return "the file name holds a path separator";
    const size_t directory = std::strlen(r.szPath);
    // The zero length is tested first because directory - 1 would wrap around for an empty text. A
    // lone backslash passes, being both first and last character.
    if (directory == 0 || r.szPath[0] != '\\' || r.szPath[directory - 1] != '\\')
        return "the directory does not begin and end with a backslash";
    if (has_control(r.szPath)) return "the directory holds a control character";
    // The size's 64 bits are signed where a system gives them.
    if (file_size(r) > static_cast<uint64_t>(INT64_MAX)) return "the size is beyond any file's";
    return "";
}

}  // namespace

ListFault first_implausible_record(TableInfo *table) {
    ListFault fault;
    // A null table counts as having no records and so gives the same answer as a table without
    // faults: record 0.
    const uint16_t count = table ? TbGetNbRecs(table) : 0;
    for (uint16_t i = 1; i <= count; ++i) {
        const FileRecord *record = file_record_at(table, i);
        const char *what = record ? record_fault(*record) : "the record cannot be read";
        if (*what) {
            fault.record = i;
            fault.what = what;
            return fault;
        }
    }
    return fault;
}

std::string fault_text(const ListFault &fault) {
    return "record " + std::to_string(fault.record) + ": " + fault.what;
}

}  // namespace compare
