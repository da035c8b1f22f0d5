// Writing a base container: the header, the index, the head table's image
// and each member's image, in head-record order.
//
// The whole file goes to a temporary beside the target, which replaces the
// target only when every byte was written; the 1 MiB limit is checked on the
// whole file, index included, so that everything written can be read back.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"
#include "src/containers/container.h"

#include <vector>

using namespace qrt::container;

namespace {

int32_t write_image(int32_t file, TableInfo *t) {
    int32_t result = WriteTableHeader(file, t);
    if (result != TB_OK) return result;
    return WriteTableData(t, file, static_cast<uint32_t>(t->recordSize) * t->recordCount);
}

uint64_t image_size(const TableInfo *t) {
    return TbfHeaderSize(t) + static_cast<uint64_t>(t->recordSize) * t->recordCount;
}

// The head table and its defined members, in writing order.
std::vector<TableInfo *> base_tables(int32_t client, TableInfo *head) {
    std::vector<TableInfo *> tables{head};
    for (uint32_t i = 1; i <= head->recordCount; ++i) {
        std::string member;
        if (qrt::base::field_text(head, i, nullptr, 1, member) != TB_OK) continue;
        if (TableInfo *t = GetTableInfo(client, member.c_str())) tables.push_back(t);
    }
    return tables;
}

int32_t write_container(const char *path, TableInfo *index, const std::vector<TableInfo *> &tables) {
    platform::ReplacingFile out;
    int32_t result = out.open(path);
    if (result != 0) return qrt::save_answer(result);
    result = fWriteHeader(out.file(), index);
    if (result == TB_OK) result = write_image(out.file(), index);
    for (size_t i = 0; result == TB_OK && i < tables.size(); ++i) result = write_image(out.file(), tables[i]);
    return qrt::finish_save(out, result);
}

}  // namespace

extern "C" {

int32_t fWriteTable(int32_t client, int32_t file, const char *table) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_ERR_NOT_FOUND;
    return write_image(file, t);
}

int32_t MBFWriteAllInOne(int32_t client, const char *path) {
    if (!path) return TB_ERR_NOT_FOUND;
    TableInfo *head = GetTableInfo(client, qrt::paths::base_name(path).c_str());
    if (!head) return TB_ERR_NOT_FOUND;
    std::vector<TableInfo *> tables = base_tables(client, head);

    uint64_t total = kHeaderSize + index_size(static_cast<uint32_t>(tables.size()));
    for (TableInfo *t : tables) total += image_size(t);
    if (tables.size() > 0xFFFF || total >= kSizeLimit) return TB_ERR_DISK_FULL;

    TableInfo *index = new_scratch_index();
    if (!index) return TB_ERR_NO_MEMORY;
    int32_t result = TB_OK;
    for (size_t i = 0; result == TB_OK && i < tables.size(); ++i) result = add_table_entry(index, tables[i]);
    // Writing an image clears its table's modified flag; a write that does
    // not reach the disk must leave the flags as they were.
    std::vector<uint8_t> modified;
    for (TableInfo *t : tables) modified.push_back(t->modified);
    if (result == TB_OK) result = write_container(path, index, tables);
    if (result != TB_OK)
        for (size_t i = 0; i < tables.size(); ++i) tables[i]->modified = modified[i];
    qrt::destroy_table(index);
    return result;
}

}  // extern "C"
