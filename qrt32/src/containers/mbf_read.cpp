// Reading a base container: every table image it lists is defined under the
// client, the first (the head table) under the base's name.  The container is
// checked whole, every image header included, before anything is defined.
#include "src/bases/base_paths.h"
#include "src/containers/container.h"

#include <string>
#include <vector>

using namespace qrt::container;

namespace {

constexpr int32_t kFailed = -1;

uint64_t image_offset(const Layout &layout, uint16_t i) {
    return layout.data_start + entry_u32(layout.entry(i), kOffset);
}

// The image headers of every entry, each sound and the table its entry
// names (read_entry_image_header); empty when one is not.
class ImageHeaders {
public:
    ImageHeaders(int32_t file, const Layout &layout) {
        for (uint16_t i = 0; i < layout.entries; ++i) {
            TableInfo *stored = read_entry_image_header(file, layout, i);
            if (!stored) {
                release_all();
                return;
            }
            headers_.push_back(stored);
        }
        sound_ = true;
    }
    ~ImageHeaders() { release_all(); }
    ImageHeaders(const ImageHeaders &) = delete;
    ImageHeaders &operator=(const ImageHeaders &) = delete;
    bool sound() const { return sound_; }
    const TableInfo *operator[](uint16_t i) const { return headers_[i]; }

private:
    void release_all() {
        for (TableInfo *t : headers_) qrt::destroy_table(t);
        headers_.clear();
    }
    std::vector<TableInfo *> headers_;
    bool sound_ = false;
};

void load_images(int32_t client, int32_t file, const Layout &layout, const ImageHeaders &headers,
                 const std::string &base, const std::string &container, int32_t mode) {
    for (uint16_t i = 0; i < layout.entries; ++i) {
        TableInfo *t = nullptr;
        define_image(client, file, image_offset(layout, i), headers[i], &t);
        if (!t) continue;  // a table of that name is already defined: it stays as it was
        std::string stored = t->name ? t->name : "";
        if (i == 0 && !GetTableInfo(client, base.c_str())) RenameTable(client, stored.c_str(), base.c_str());
        t->openMode = static_cast<uint8_t>(mode & 0xFF);
        if (char *name = qrt::copy_string(container.c_str())) {
            qrt::release(t->fileName);
            t->fileName = name;
        }
    }
}

}  // namespace

extern "C" {

int32_t MBFOpenAll(int32_t client, const char *path, int32_t mode) {
    if (!path || !*path) return TB_OK;
    qrt::paths::Split parts = qrt::paths::split(path);
    std::string base = qrt::paths::base_name(path);
    std::string container = base + parts.ext;
    if (!IsMFPFile(path)) return kFailed;
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) return kFailed;
    int64_t length = platform::file_seek(file, 0, platform::Seek::End);
    if (length < 0 || static_cast<uint64_t>(length) >= kSizeLimit) {
        platform::message_box("No More Memory Avaible to load datas", "ERROR !!");
        platform::file_close(file);
        return kFailed;
    }
    Layout layout;
    bool sound = read_layout(file, layout) == TB_OK;
    if (sound) {
        ImageHeaders headers(file, layout);
        sound = headers.sound();
        if (sound) load_images(client, file, layout, headers, base, container, mode);
    }
    platform::file_close(file);
    if (!sound) return kFailed;
    SetTableType(client, base.c_str(), 2);
    return TB_OK;
}

}  // extern "C"
