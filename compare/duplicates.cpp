// The duplicate search over neighbours of the sorted master table.
#include "compare/duplicates.h"

#include "compare/compare.h"

namespace compare {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compared without regard to case, within the field's width.
bool same_name(const FileRecord &a, const FileRecord &b) {
    for (size_t k = 0; k < sizeof a.szFileName; ++k) {
        if (fold(a.szFileName[k]) != fold(b.szFileName[k])) return false;
        if (a.szFileName[k] == '\0') return true;
    }
    return true;
}

void add_duplicate(TableInfo *output, const FileRecord &file, uint16_t recno) {
    ResultRecord result = blank_result();
    name_result(result, file);
    mark_result(result, kDuplicatePosition, 'D', kDuplicateBit);
    result.wRecMaster = recno;
    TbAddRecord(output, &result, sizeof result, TB_ADD_LAST);
}

}  // namespace

uint16_t FindDuplicates(TableInfo *master, TableInfo *output, bool crc_wanted) {
    if (!master || master->recordSize != sizeof(FileRecord) || !output) return 0;
    const uint16_t count = TbGetNbRecs(master);
    if (count <= 1) return count;
    uint32_t last_added = 0;  // none
    for (uint32_t i = 1; i < count; ++i) {
        const FileRecord &first = *file_record_at(master, static_cast<uint16_t>(i));
        const FileRecord &second = *file_record_at(master, static_cast<uint16_t>(i + 1));
        const int32_t first_crc = first.crc, second_crc = second.crc;
        if (!same_name(first, second) || (crc_wanted && first_crc != second_crc)) {
            last_added = 0;
            continue;
        }
        if (last_added != i) add_duplicate(output, first, static_cast<uint16_t>(i));
        add_duplicate(output, second, static_cast<uint16_t>(i + 1));
        last_added = i + 1;
    }
    return count;
}

uint16_t run_duplicate_search(const DuplicateRequest &request) {
    if (request.output.empty() || request.master.empty()) return 0;
    const int32_t cursor = request.cursor;
    const uint16_t m = GetNbRecs(cursor, request.master.c_str());
    const char *output_name = request.output.c_str();
    if (GetTableInfo(cursor, output_name)) CloseTable(cursor, output_name);
    define_result_table(cursor, output_name, m, request.growth);
    TableInfo *output = GetTableInfo(cursor, output_name);
    TableInfo *master = GetTableInfo(cursor, request.master.c_str());
    if (!output || !master || m == 0) {
        CloseTable(cursor, output_name);
        return 0;
    }
    return FindDuplicates(master, output, request.crc_wanted);
}

}  // namespace compare
