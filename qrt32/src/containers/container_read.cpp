// Reading a container's index and the table images it lists.  Every reader
// checks the container as a whole (read_layout) before it defines anything.
#include "src/bases/base_paths.h"
#include "src/containers/container.h"

#include <cstring>
#include <string>

using namespace qrt::container;

namespace qrt {
namespace container {

// On success the caller owns the open file and must close it; on failure no file is left open.
// `result` is written on every path and must not be null.
int32_t open_checked(const char *path, Layout &layout, int32_t *result) {
    if (!path || !platform::file_exists(path)) {
        *result = TB_ERR_NO_FILE;
        return -1;
    }
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) {
        *result = file;
        return -1;
    }
    *result = read_layout(file, layout);
    if (*result != TB_OK) {
        platform::file_close(file);
        return -1;
    }
    return file;
}

}  // namespace container
}  // namespace qrt

extern "C" {

// The image may use what is left of the file: length 1000 and offset 400 give a limit of 600. An
// offset past the end is refused first, as the unsigned subtraction would wrap. Without `out` the
// table is still defined under the client.
intptr_t ReadTableImage(int32_t client, int32_t file, uint32_t offset, TableInfo **out) {
    TableInfo *ignored = nullptr;
    TableInfo **table = out ? out : &ignored;
    *table = nullptr;
    int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    if (length < 0 || static_cast<uint64_t>(length) < offset) return TB_ERR_BAD_FILE;
    return read_table_image(client, file, offset, static_cast<uint64_t>(length) - offset, table);
}

// The whole container is checked before the index is defined, so a bad entry also keeps the index
// from opening. The file stays open and remains the caller's.
intptr_t OpenMBFHeader(int32_t client, int32_t file, TableInfo **index) {
    if (index) *index = nullptr;
    Layout layout;
    int32_t result = read_layout(file, layout);
    if (result != TB_OK) return result;
    TableInfo *table = nullptr;
    intptr_t read = read_table_image(client, file, kHeaderSize, layout.index_bytes, &table);
    if (index) *index = table;
    return read;
}

// The file can be closed straight away because the index records are already in memory. `name`
// needs room for the index's name and its NUL, and is left untouched when no index was defined.
intptr_t MFPOpenHeader(int32_t client, const char *container, char *name) {
    if (!IsMFPFile(container)) return TB_ERR_NO_FILE;
    int32_t file = platform::file_open(container, platform::OpenMode::Read);
    if (file < 0) return file;
    TableInfo *index = nullptr;
    intptr_t result = OpenMBFHeader(client, file, &index);
    platform::file_close(file);
    if (name && index && index->name) std::memcpy(name, index->name, std::strlen(index->name) + 1);
    return result;
}

// The extracted index file stays on disk after the call, since the opened table is based on it.
// `index` stays null unless the table opened with TB_OK.
intptr_t ExtractHeader(const char *container, TableInfo **index, int32_t client) {
    if (index) *index = nullptr;
    Layout layout;
    int32_t result = TB_OK;
    int32_t in = open_checked(container, layout, &result);
    if (in < 0) return result;
    // The index goes beside the container, whatever the current directory.
    std::string extracted = qrt::paths::split(container).directory + "~QZINDEX.SHT";
    int32_t out = platform::file_open(extracted.c_str(), platform::OpenMode::Create);
    if (out < 0) {
        platform::file_close(in);
        return out;
    }
    // The bytes behind the header are a complete table image, so copied alone they form a table
    // file that fOpenTable can read.
    bool copied = copy_range(in, kHeaderSize, layout.index_bytes, out);
    // Closed before fOpenTable opens the same path again below.
    platform::file_close(out);
    platform::file_close(in);
    if (!copied) return TB_ERR_DISK_FULL;
    char name[TB_NAME_SLOT] = "";
    intptr_t loaded = fOpenTable(client, extracted.c_str(), name, TB_OPEN_UPDATE);
    if (loaded == TB_OK && index) *index = GetTableInfo(client, name);
    return loaded;
}

}  // extern "C"
