// Whole bases to and from text: every member table named in the head table,
// each in the .TXT file its name gives, in the current directory.
#include "src/engine/engine.h"
#include "src/tables/fields.h"
#include "src/text/text_export.h"
#include "src/text/text_import.h"

#include <cstring>

namespace {

// The member name of head record i, as stored (either name form).
bool member_name(TableInfo *head, uint16_t i, char out[TB_NAME_SLOT + 1]) {
    const char *field = static_cast<const char *>(TbGetFieldAddress(head, i, 1));
    if (!field || head->fieldCount == 0) return false;
    size_t size = qrt::field_size(head, 1);
    if (size > TB_NAME_SLOT) size = TB_NAME_SLOT;
    std::memset(out, 0, TB_NAME_SLOT + 1);
    std::memcpy(out, field, size);
    return true;
}

template <typename Step>
int32_t for_each_member(int32_t client, const char *head_name, Step step) {
    TableInfo *head = GetTableInfo(client, head_name);
    if (!head) return TB_OK;
    int32_t result = TB_OK;
    for (uint32_t i = 1; i <= head->recordCount; ++i) {
        char name[TB_NAME_SLOT + 1];
        if (!member_name(head, static_cast<uint16_t>(i), name)) continue;
        int32_t done = step(name);
        if (done != TB_OK) result = done;
    }
    return result;
}

}  // namespace

extern "C" {

int32_t ExportBase2ASCII(int32_t client, const char *head, int32_t separator) {
    return for_each_member(client, head, [&](const char *member) {
        return ExportTable2ASCII(client, member, separator);
    });
}

// Lines that fail go to each member's error file; what fails the import is
// a member whose text file cannot be read.
int32_t ImportASCII2Base(int32_t client, const char *head, int32_t separator) {
    return for_each_member(client, head, [&](const char *member) {
        TableInfo *t = GetTableInfo(client, member);
        if (!t) return TB_OK;
        bool opened = false;
        qrt::import_text_file(qrt::table_text_file(member).c_str(), t, separator, 1, &opened);
        return opened ? TB_OK : TB_ERR_NO_FILE;
    });
}

}  // extern "C"
