// The container header: recognising a container and writing its header.
#include "src/containers/container.h"

#include <cstring>

using namespace qrt::container;

extern "C" {

uint16_t MFPHeadSize(void) { return kHeaderSize; }

// A quick test on six bytes: the marker in bytes 0 and 1 and the length byte at 2 are not
// compared, and a shorter file fails the read. Answering 1 says nothing about the index or the
// contents; read_layout checks those.
int32_t IsMFPFile(const char *path) {
    if (!path || !platform::file_exists(path)) return 0;
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) return 0;
    uint8_t start[6] = {0};
    bool read = platform::file_read(file, start, sizeof start) == static_cast<int32_t>(sizeof start);
    platform::file_close(file);
    return read && std::memcmp(start + 3, "MFP", 3) == 0 ? 1 : 0;
}

// The index size is worked out from the descriptor: nine fields and two entries give 529 + 2 * 115
// = 759 bytes, the figure read_layout demands for that count.
int32_t fWriteHeader(int32_t file, const TableInfo *index) {
    if (!index) return TB_ERR_NOT_FOUND;
    uint8_t header[kHeaderSize];
    fill_header(header, index->recordCount,
                TbfHeaderSize(index) + static_cast<uint32_t>(index->recordSize) * index->recordCount);
    bool written = platform::file_write(file, header, kHeaderSize) == static_cast<int32_t>(kHeaderSize);
    return written ? TB_OK : TB_ERR_DISK_FULL;
}

// The header has to go out first, since copy_file_into continues at the position where
// fWriteHeader stopped. An index file that cannot be read is answered as TB_ERR_DISK_FULL too.
int32_t WriteHeader(const char *container, const char *index_file, const TableInfo *index) {
    if (!index || !index_file) return TB_ERR_NOT_FOUND;
    platform::ReplacingFile out;
    int32_t result = out.open(container);
    if (result != 0) return qrt::save_answer(result);
    result = fWriteHeader(out.file(), index);
    if (result == TB_OK && !copy_file_into(index_file, out.file())) result = TB_ERR_DISK_FULL;
    return qrt::finish_save(out, result);
}

}  // extern "C"
