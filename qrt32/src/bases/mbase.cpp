// Bases held in one container file: thin layers over the base operations and
// the container reader and writer that handle the container's path and the
// head table named after it.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"
#include "src/containers/container.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace qrt::container;

namespace {

constexpr int32_t kFailed = -1;

// The container path with ".MBF" added when it has no extension, written
// back into the caller's buffer, which qrt32.h asks to have room for the
// extension; a path that keeps its own is not written at all.  The drive
// stays: the path names the same file whatever the current drive is.
std::string normalise(char *path) {
    std::string normalised = path;
    if (!qrt::paths::split(path).ext.empty()) return normalised;
    normalised += ".MBF";
    std::memcpy(path, normalised.c_str(), normalised.size() + 1);
    return normalised;
}

// The whole of a file no larger than `limit`; false when it cannot be read.
bool read_whole(const std::string &path, uint64_t limit, std::string &bytes) {
    int32_t file = platform::file_open(path.c_str(), platform::OpenMode::Read);
    if (file < 0) return false;
    int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    bool read = length >= 0 && static_cast<uint64_t>(length) <= limit &&
                platform::file_seek(file, 0, platform::Seek::Begin) == 0;
    if (read) {
        bytes.resize(static_cast<size_t>(length));
        read = length == 0 ||
               platform::file_read(file, &bytes[0], static_cast<uint32_t>(length)) == static_cast<int32_t>(length);
    }
    platform::file_close(file);
    return read;
}

// The file-name field of a table image's header: where a copy of the table
// was saved, no part of the table (a reader of images never reads it).
constexpr size_t kImageFileName = 29, kImageFileNameEnd = 110;

void blank_file_name(std::string &image) {
    if (image.size() >= kImageFileNameEnd)
        std::fill(image.begin() + kImageFileName, image.begin() + kImageFileNameEnd, '\0');
}

// True when the container (open, its layout checked) holds an image of the
// file's bytes, its file name apart: the file is then no table's only copy.
bool held_by_container(const std::string &path, int32_t container, const Layout &layout) {
    std::string bytes, image;
    if (!read_whole(path, layout.length, bytes)) return false;
    blank_file_name(bytes);
    for (uint16_t i = 0; i < layout.entries; ++i) {
        const uint32_t size = entry_u32(layout.entry(i), kFileSize);
        if (size != bytes.size()) continue;
        image.resize(size);
        const int64_t at = static_cast<int64_t>(layout.data_start + entry_u32(layout.entry(i), kOffset));
        if (platform::file_seek(container, at, platform::Seek::Begin) != at) continue;
        if (size && platform::file_read(container, &image[0], size) != static_cast<int32_t>(size)) continue;
        blank_file_name(image);
        if (image == bytes) return true;
    }
    return false;
}

// Deletes the files the base was opened from, the head file and each
// member's data file, but only those whose bytes the container holds too:
// a file changed since it was extracted, or any container (the base's own
// above all), is never deleted.
void remove_extracted(int32_t client, const std::string &container, const std::string &base,
                      const std::string &directory, const std::string &head_path) {
    Layout layout;
    int32_t opened = TB_OK;
    int32_t file = open_checked(container.c_str(), layout, &opened);
    if (file < 0) return;
    std::vector<std::string> extracted{head_path};
    TableInfo *head = GetTableInfo(client, base.c_str());
    for (uint32_t i = 1; head && i <= TbGetNbRecs(head); ++i) {
        std::string data_file;
        if (qrt::base::field_text(head, i, "DataFile", 0, data_file) == TB_OK && !data_file.empty())
            extracted.push_back(qrt::paths::resolve(directory, data_file.c_str()));
    }
    for (const std::string &path : extracted)
        if (!IsMFPFile(path.c_str()) && held_by_container(path, file, layout)) platform::file_delete(path.c_str());
    platform::file_close(file);
}

// Opens the base whose files were extracted beside the container: the head
// file is the first entry of the container's index.  A base that was never
// extracted names the container itself there (every table read from a
// container takes its name as file name): the container is opened as it is.
intptr_t open_extracted(int32_t client, const std::string &container, const std::string &base,
                        int32_t mode) {
    std::string directory = qrt::paths::split(container.c_str()).directory;
    TableInfo *index = nullptr;
    intptr_t result = ExtractHeader(container.c_str(), &index, client);
    std::string extracted = directory + "~QZINDEX.SHT";
    if (result != TB_OK || !index) {
        platform::file_delete(extracted.c_str());
        return result != TB_OK ? result : TB_ERR_NOT_FOUND;
    }
    char head_file[kFileNameSize + 1] = "";
    const uint8_t *first = static_cast<const uint8_t *>(TbGetRecordAddress(index, 1));
    if (first) entry_file_name(first, head_file);
    std::string index_name = index->name;
    CloseTable(client, index_name.c_str());
    platform::file_delete(extracted.c_str());
    if (!first) return TB_ERR_NOT_FOUND;

    std::string head_path = qrt::paths::resolve(directory, head_file);
    // The head takes the base's name below: a base already open under that
    // name must not be taken over.
    if (GetTableInfo(client, base.c_str())) return TB_ERR_OPEN_STATE;
    if (IsMFPFile(head_path.c_str()))
        return MBFOpenAll(client, container.c_str(), mode) == TB_OK ? TB_OK : TB_ERR_BAD_FILE;
    result = OpenBase(client, head_path.c_str(), mode);
    if (result != TB_OK) return result;
    RenameTable(client, qrt::paths::base_name(head_file).c_str(), base.c_str());
    // The extracted files go; the tables stay loaded.
    remove_extracted(client, container, base, directory, head_path);
    return TB_OK;
}

}  // namespace

extern "C" {

int32_t OpenMBase(int32_t client, const char *path, int32_t mode) {
    if (!path) return kFailed;
    return MBFOpenAll(client, path, mode);
}

intptr_t DoMBase(int32_t client, char *path, int32_t mode, int32_t code) {
    if (!path) return TB_ERR_NOT_FOUND;
    std::string container = normalise(path);
    std::string base = qrt::paths::base_name(container.c_str());
    switch (code) {
    case 1: return open_extracted(client, container, base, mode);
    case 2: return CloseBase(client, container.c_str());
    case 3: return SortBase(client, container.c_str());
    case 4: return MBFWriteAllInOne(client, container.c_str());
    default: return TB_OK;
    }
}

int32_t SaveMBase(int32_t client, char *path) {
    return static_cast<int32_t>(DoMBase(client, path, 0, 4));
}

int32_t CloseMBase(int32_t client, char *path) {
    return static_cast<int32_t>(DoMBase(client, path, 0, 2));
}

int32_t SortMBase(int32_t client, char *path) {
    return static_cast<int32_t>(DoMBase(client, path, 0, 3));
}

// The head takes the new name for the write (the writer finds the head by
// the container's name) and keeps it only when the container was written:
// a failed save leaves the name and the caller's buffer as they were.
int32_t SaveASMBase(int32_t client, char *head, const char *newPath) {
    if (!head || !newPath) return TB_OK;
    std::string new_name = qrt::paths::base_name(newPath);
    std::string old_name = qrt::paths::upper(head);
    TableInfo *t = GetTableInfo(client, old_name.c_str());
    if (!t) {
        UpperCase(head);
        return TB_OK;
    }
    TableInfo *holder = GetTableInfo(client, new_name.c_str());
    if (holder && holder != t) return TB_ERR_OPEN_STATE;  // the name belongs to another table
    std::string stored_name = t->name;
    RenameTable(client, old_name.c_str(), new_name.c_str());
    int32_t result = MBFWriteAllInOne(client, newPath);
    if (result != TB_OK) {
        RenameTable(client, new_name.c_str(), stored_name.c_str());
        return result;
    }
    qrt::plain_name(new_name.c_str(), head, TB_NAME_SLOT);
    return result;
}

intptr_t CreateMBase(int32_t client, char *path, const char *baseName) {
    if (!path || !baseName) return TB_ERR_NOT_FOUND;
    // The old container stays until the new one is written whole.
    std::string container = normalise(path);
    std::string head_name = qrt::paths::base_name(container.c_str());
    std::string base = qrt::paths::base_name(baseName);
    bool was_defined = GetTableInfo(client, base.c_str()) != nullptr;
    intptr_t result = OpenBase(client, baseName, TB_OPEN_UPDATE);
    // Renaming onto a name another table holds would leave two tables of
    // that name, and the container would be written from the other one.
    TableInfo *holder = GetTableInfo(client, head_name.c_str());
    if (result == TB_OK && holder && holder != GetTableInfo(client, base.c_str()))
        result = TB_ERR_OPEN_STATE;
    if (result == TB_OK) {
        RenameTable(client, base.c_str(), head_name.c_str());
        intptr_t written = MBFWriteAllInOne(client, container.c_str());
        if (written != TB_OK) result = written;
    }
    if (!was_defined) {
        int32_t closed = CloseBase(client, baseName);
        if (closed != TB_OK) result = closed;
    }
    return result;
}

int32_t UpDateMBase(int32_t client, char *path, const char *headPath) {
    if (!path) return TB_ERR_NOT_FOUND;
    std::string container = normalise(path);
    std::string head_name = qrt::paths::base_name(container.c_str());
    TableInfo *head = GetTableInfo(client, head_name.c_str());
    int32_t result = TB_OK;
    if (!head) {
        char loaded[TB_NAME_SLOT] = "";
        result = qrt::base::load_code(fOpenTable(client, headPath, loaded, TB_OPEN_READ));
        if (result != TB_OK) return result;
        head = GetTableInfo(client, loaded);
    }
    for (uint32_t i = 1; head && i <= TbGetNbRecs(head); ++i) {
        std::string data_file;
        int32_t read = qrt::base::field_text(head, i, "DataFile", 0, data_file);
        if (read != TB_OK) result = read;
    }
    return result;
}

int32_t DeleteMBase(int32_t, const char *path) {
    if (!path || !platform::file_exists(path)) return 0;
    return platform::file_delete(path) == TB_OK ? 1 : 0;
}

intptr_t OpenMBaseTable(int32_t client, const char *path, const char *fileName) {
    Layout layout;
    int32_t result = TB_OK;
    int32_t file = open_checked(path, layout, &result);
    if (file < 0) return result == TB_ERR_BAD_FILE ? TB_ERR_NO_FILE : result;
    char wanted[256];
    qrt::plain_name(fileName ? fileName : "", wanted, sizeof wanted);
    intptr_t answer = TB_ERR_NOT_FOUND;
    for (uint16_t i = 0; i < layout.entries; ++i) {
        char stored[kFileNameSize + 1];
        entry_file_name(layout.entry(i), stored);
        if (qrt::compare_nocase(stored, wanted) != 0) continue;
        TableInfo *t = nullptr;
        TableInfo *image = read_entry_image_header(file, layout, i);
        answer = image ? define_image(client, file, layout.data_start + entry_u32(layout.entry(i), kOffset),
                                      image, &t)
                       : TB_ERR_BAD_FILE;
        qrt::destroy_table(image);
        break;
    }
    platform::file_close(file);
    return answer;
}

}  // extern "C"
