// Batch files: lines naming a text file and the table file (or, after a
// "BASE" line naming a base container file, the base's table) that it is
// imported into or deleted from.  Paths keep every character a path may
// hold; only table names are read in the strict token mode.
#include "src/bases/base_fields.h"
#include "src/bases/base_paths.h"
#include "src/engine/engine.h"
#include "src/text/line_reader.h"
#include "src/text/text_import.h"
#include "src/text/tokens.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    int32_t file = platform::file_open(path, platform::OpenMode::Read);
    if (file < 0) {
        std::string text = std::string(caller) + " Unable to Open file !! ";
        platform::message_box(text.c_str(), path);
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
    platform::file_close(file);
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

using TableStep = int32_t (*)(int32_t client, const char *text_file, TableInfo *t);

// ImportASCII2Table and DeleteASCIIInTable in mode 1, except that a file
// the whole-base export wrote in exact text is read back exactly.
int32_t import_step(int32_t client, const char *text_file, TableInfo *t) {
    return qrt::apply_base_text(client, text_file, t, kBatchSeparator, false, nullptr);
}

int32_t delete_step(int32_t client, const char *text_file, TableInfo *t) {
    return qrt::apply_base_text(client, text_file, t, kBatchSeparator, true, nullptr);
}

bool is_base_line(const char *line) { return std::strncmp(line, "BASE", 4) == 0; }

// The base a batch works on: opened from its container, saved back into it
// and closed when the batch moves on to the next base or ends, so that no
// table of one base is ever taken for a table of the next.  A base whose head
// or member names a table the client held before is refused: its lines would
// go into that other table, and saving would write it into this base's file.
class CurrentBase {
public:
    explicit CurrentBase(int32_t client) : client_(client) {}
    // Answers 0, or TB_ERR_OPEN_STATE for a base refused.
    int32_t open(const char *path) {
        int32_t result = finish();
        const std::vector<TableInfo *> before = qrt::client_tables(client_);
        if (OpenMBase(client_, path, 4) != 0) return result;
        for (TableInfo *t : qrt::client_tables(client_))
            if (std::find(before.begin(), before.end(), t) == before.end()) loaded_.push_back(t->name);
        // SaveMBase completes the path in place: room for ".MBF".
        path_.assign(path);
        path_.append(8, '\0');
        opened_ = true;
        if (!takes_a_name_held_before(path, before)) return result;
        close_loaded();
        return TB_ERR_OPEN_STATE;
    }
    // Saves and closes the base; answers 0 or the failure of the save.
    int32_t finish() {
        if (!opened_) return TB_OK;
        int32_t saved = SaveMBase(client_, &path_[0]);
        close_loaded();
        return saved;
    }
    bool is_open() const { return opened_; }

private:
    bool takes_a_name_held_before(const char *path, const std::vector<TableInfo *> &before) const {
        auto held = [&](const char *name) {
            TableInfo *t = GetTableInfo(client_, name);
            return t && std::find(before.begin(), before.end(), t) != before.end();
        };
        const std::string head_name = qrt::paths::base_name(path);
        if (held(head_name.c_str())) return true;
        TableInfo *head = GetTableInfo(client_, head_name.c_str());
        for (uint32_t i = 1; head && i <= TbGetNbRecs(head); ++i) {
            std::string member;
            if (qrt::base::field_text(head, i, nullptr, 1, member) == TB_OK && held(member.c_str())) return true;
        }
        return false;
    }
    void close_loaded() {
        for (const std::string &name : loaded_) CloseTable(client_, name.c_str());
        loaded_.clear();
        opened_ = false;
    }

    int32_t client_;
    std::string path_;
    std::vector<std::string> loaded_;  // the tables the base brought
    bool opened_ = false;
};

int32_t run_base_batch(int32_t client, const char *path, const char *caller, TableStep step) {
    if (!path) return -1;
    int32_t result = TB_OK;
    int32_t trouble = TB_OK;  // a base refused or not saved: the answer whatever follows
    CurrentBase base(client);
    bool opened = for_each_line(path, caller, [&](const char *line) {
        char first[qrt::kLineBuffer], second[qrt::kLineBuffer];
        if (is_base_line(line)) {
            qrt::path_token(line, kBatchSeparator, 2, second);
            if (int32_t failed = base.open(second)) trouble = failed;
            return;
        }
        if (!base.is_open() || !has_two_tokens(line)) return;
        qrt::path_token(line, kBatchSeparator, 1, first);
        GetToken(line, kBatchSeparator, 2, second, 1);
        TableInfo *t = GetTableInfo(client, second);
        if (t) result = step(client, first, t);
    });
    if (int32_t failed = base.finish()) trouble = failed;
    if (!opened) return -1;
    return trouble != TB_OK ? trouble : result;
}

}  // namespace

extern "C" {

int32_t BatchImport(int32_t client, const char *path) {
    return run_table_batch(client, path, "BatchImport", ImportASCII2QRTFile);
}

int32_t BatchDelete(int32_t client, const char *path) {
    return run_table_batch(client, path, "BatchDelete", DeleteASCIIInQRTFile);
}

int32_t BatchBaseImport(int32_t client, const char *path) {
    return run_base_batch(client, path, "BatchBaseImport", import_step);
}

int32_t BatchBaseDelete(int32_t client, const char *path) {
    return run_base_batch(client, path, "BatchBaseDelete", delete_step);
}

}  // extern "C"
