// Batch files: lines naming a text file and the table file (or, after a
// "BASE" line naming a base container file, the base's table) that it is
// imported into or deleted from.  Paths keep every character a path may
// hold; only table names are read in the strict token mode.
#include "engine.h"
#include "line_reader.h"
#include "tokens.h"

#include <cstring>
#include <string>

namespace {

constexpr char kBatchSeparator = ';';

bool is_record_line(const char *line, size_t length) {
    return length > 0 && !(line[0] == '/' && line[1] == '/');
}

bool has_two_tokens(const char *line) { return CountToken(line, kBatchSeparator) == 2; }

// Calls handle(line) for every line of the batch file that is neither empty
// nor a comment; a line too long for a line buffer is left out whole.
template <typename Handler>
bool for_each_line(const char *path, const char *caller, Handler handle) {
    int32_t file = plat::file_open(path, plat::OpenMode::Read);
    if (file < 0) {
        std::string text = std::string(caller) + " Unable to Open file !! ";
        plat::message_box(text.c_str(), path);
        return false;
    }
    qrt::LineReader reader(file);
    char line[qrt::kLineBuffer];
    bool whole = true;
    while (size_t length = reader.next_piece(line, sizeof line, &whole)) {
        if (!whole) {
            while (!whole && reader.next_piece(line, sizeof line, &whole) > 0) {
            }
            continue;
        }
        if (is_record_line(line, length)) handle(line);
    }
    plat::file_close(file);
    return true;
}

using TableFileStep = int32_t (*)(int32_t, const char *, const char *, int32_t, int32_t);

int32_t run_table_batch(int32_t client, const char *path, const char *caller,
                        TableFileStep step) {
    if (!path) return -1;
    int32_t result = TB_OK;
    bool opened = for_each_line(path, caller, [&](const char *line) {
        if (!has_two_tokens(line)) return;
        char text_file[qrt::kLineBuffer], table_file[qrt::kLineBuffer];
        qrt::path_token(line, kBatchSeparator, 1, text_file);
        qrt::path_token(line, kBatchSeparator, 2, table_file);
        result = step(client, text_file, table_file, kBatchSeparator, 1);
    });
    return opened ? result : -1;
}

}  // namespace

extern "C" {

int32_t BatchImport(int32_t client, const char *path) {
    return run_table_batch(client, path, "BatchImport", ImportASCII2QRTFile);
}

int32_t BatchDelete(int32_t client, const char *path) {
    return run_table_batch(client, path, "BatchDelete", DeleteASCIIInQRTFile);
}

}  // extern "C"
