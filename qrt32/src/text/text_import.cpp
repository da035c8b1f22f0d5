// Importing a text file into a table, or deleting the records it names;
// directly, by table name, or on a table file.  Lines that fail (or replace
// a record) are copied to the text file's error file as they were read.
#include "src/text/text_import.h"

#include "src/engine/engine.h"
#include "src/text/exact_text.h"
#include "src/text/line_reader.h"
#include "src/text/text_records.h"
#include "src/text/text_writer.h"

#include <cstring>

namespace {

bool is_comment(const char *line) { return line[0] == '/' && line[1] == '/'; }

// What a loop does with one record line.
struct LineAction {
    int32_t client;
    bool deletes;
    int32_t apply(TableInfo *t, const char *line, size_t length, const qrt::LineForm &form,
                  uint8_t *image) const {
        return deletes ? qrt::delete_line(client, t, line, length, form, image)
                       : qrt::add_line(t, line, length, form, image);
    }
};

// The error file of a text file, made only when a line goes to it: an import
// that ends clean leaves none (and none of an earlier run, whose errors it
// would otherwise seem to tell).  It replaces the earlier one only once
// every line is written.
class ErrorFile {
public:
    // No error file when there is none, or it would be the text file itself.
    explicit ErrorFile(const char *text_path) : path_(qrt::error_file_path(text_path)) {
        if (!path_.empty() && qrt::compare_nocase(path_.c_str(), text_path) == 0) path_.clear();
    }
    void write(const char *line, size_t length) {
        if (path_.empty()) return;
        if (!writer_.is_open() && !tried_) {
            tried_ = true;
            writer_.open(path_.c_str(), qrt::TextWriter::Mode::Replace);
        }
        writer_.write(line, length);
    }
    void finish() {
        if (writer_.is_open()) {
            writer_.commit();
        } else if (!tried_ && !path_.empty() && platform::file_exists(path_.c_str())) {
            platform::file_delete(path_.c_str());
        }
    }

private:
    std::string path_;
    qrt::TextWriter writer_;
    bool tried_ = false;
};

// Appends the rest of a line to `line` while it holds at most `longest`
// bytes; false when it grew longer (the rest of the line still unread).
bool read_rest(qrt::LineReader &reader, char (&piece)[qrt::kLineBuffer], bool *whole,
               size_t longest, std::string &line) {
    size_t length = 0;
    while (!*whole && line.size() <= longest &&
           (length = reader.next_piece(piece, sizeof piece, whole)) > 0)
        line.append(piece, length);
    return line.size() <= longest;
}

// Reads the text file's lines and applies each record line to the table.
// With reads_exact_text a file that begins with the exact text's mark is
// read as exact text (its lines of any length); every other file, and every
// file without it, through the token mode.
int32_t run_lines(const char *path, TableInfo *t, char separator, int32_t mode,
                  const LineAction &action, qrt::ImportOutcome *outcome = nullptr,
                  bool reads_exact_text = false) {
    qrt::ImportOutcome ignored;
    if (!outcome) outcome = &ignored;
    *outcome = qrt::ImportOutcome{};
    char *full = qrt::path_text(path);
    if (!full) return -1;
    int32_t file = platform::file_open(full, platform::OpenMode::Read);
    if (file < 0) {
        qrt::release(full);
        return -1;
    }
    outcome->opened = true;
    ErrorFile errors(full);
    qrt::release(full);
    qrt::Scratch<uint8_t> image(t->recordSize + 1u);
    if (!image) {
        platform::file_close(file);
        return TB_ERR_NO_MEMORY;
    }

    qrt::LineReader reader(file);
    qrt::LineForm form{separator, mode, false};
    char piece[qrt::kLineBuffer];
    std::string long_line;
    // Each byte of a record escaped, each number's text of up to 30 bytes
    // escaped, the separators and the line end.
    const size_t longest = 3 * (t->recordSize + 30u * t->fieldCount) + t->fieldCount + 2;
    int32_t result = TB_OK;
    bool whole = true, first = true;
    while (size_t length = reader.next_piece(piece, sizeof piece, &whole)) {
        const char *line = piece;
        if (first && whole && reads_exact_text) form.exact = qrt::is_exact_text_mark(piece, length);
        first = false;
        if (!whole) {
            // Exact text keeps a record line of any length whole, up to the
            // longest a record of the table gives; a longer line, and a
            // plain line too long for the line buffer, is refused whole and
            // never split.
            long_line.assign(piece, length);
            if (!form.exact || !read_rest(reader, piece, &whole, longest, long_line)) {
                result = TB_ERR_SIZE;
                if (outcome->failed == TB_OK) outcome->failed = result;
                errors.write(long_line.data(), long_line.size());
                while (!whole && (length = reader.next_piece(piece, sizeof piece, &whole)) > 0)
                    errors.write(piece, length);
                continue;
            }
            line = long_line.c_str();
            length = long_line.size();
        }
        if (!is_comment(line)) {
            result = action.apply(t, line, length, form, image.get());
            if (result != TB_OK && result != -1 && outcome->failed == TB_OK) outcome->failed = result;
        }
        if (result != TB_OK) errors.write(line, length);
    }
    platform::file_close(file);
    errors.finish();
    return result;
}

int32_t run_on_table(int32_t client, const char *path, const char *table, int32_t separator,
                     int32_t mode, bool deletes) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_OK;
    return run_lines(path, t, qrt::separator_of(separator), mode, LineAction{client, deletes});
}

// Loads the table file, runs the loop on it, saves it back and closes it.
int32_t run_on_table_file(int32_t client, const char *path, const char *table_file,
                          int32_t separator, int32_t mode, bool deletes) {
    char name[64] = "";
    intptr_t loaded = fOpenTable(client, table_file, name, TB_OPEN_UPDATE);
    if (loaded != TB_OK) {
        // A descriptor: the table's name is taken by a table already loaded.
        return loaded > 0xFFFF ? TB_ERR_OPEN_STATE : static_cast<int32_t>(loaded);
    }
    TableInfo *t = GetTableInfo(client, name);
    if (!t) return TB_ERR_NOT_FOUND;
    // -1 is also the answer for a last line that replaced a record: only a
    // text file that could not be opened leaves the table file unsaved.
    qrt::ImportOutcome outcome;
    int32_t result = run_lines(path, t, qrt::separator_of(separator), mode, LineAction{client, deletes},
                               &outcome);
    const bool opened = outcome.opened;
    int32_t saved = TB_OK;
    if (opened) {
        std::string target = table_file;  // SaveTable rewrites its path argument
        saved = SaveTable(client, name, &target[0]);
    }
    int32_t closed = CloseTable(client, name);
    if (!opened) return result;
    return saved != TB_OK ? saved : closed;
}

}  // namespace

namespace qrt {

std::string error_file_path(const std::string &text_path) {
    size_t part = text_path.find_last_of("\\/:");
    part = part == std::string::npos ? 0 : part + 1;
    size_t dot = text_path.rfind('.');
    if (dot == std::string::npos || dot < part) return text_path + ".ERR";
    if (dot == part) return std::string();  // a name that is all extension
    return text_path.substr(0, dot) + ".ERR";
}

int32_t apply_base_text(int32_t client, const char *path, TableInfo *t, int32_t separator,
                        bool deletes, ImportOutcome *outcome) {
    return run_lines(path, t, qrt::separator_of(separator), 1, LineAction{client, deletes}, outcome,
                     true);
}

}  // namespace qrt

extern "C" {

int32_t ImportASCII2Table(const char *path, TableInfo *t, int32_t separator, int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    return run_lines(path, t, qrt::separator_of(separator), mode, LineAction{0, false});
}

int32_t DeleteASCIIInTable(int32_t client, const char *path, TableInfo *t, int32_t separator,
                           int32_t mode) {
    if (!t) return TB_ERR_NOT_FOUND;
    return run_lines(path, t, qrt::separator_of(separator), mode, LineAction{client, true});
}

int32_t ImportASCII2QRTTable(int32_t client, const char *path, const char *table,
                             int32_t separator, int32_t mode) {
    return run_on_table(client, path, table, separator, mode, false);
}

int32_t DeleteASCIIInQRTTable(int32_t client, const char *path, const char *table,
                              int32_t separator, int32_t mode) {
    return run_on_table(client, path, table, separator, mode, true);
}

int32_t ImportASCII2QRTFile(int32_t client, const char *path, const char *tableFile,
                            int32_t separator, int32_t mode) {
    return run_on_table_file(client, path, tableFile, separator, mode, false);
}

int32_t DeleteASCIIInQRTFile(int32_t client, const char *path, const char *tableFile,
                             int32_t separator, int32_t mode) {
    return run_on_table_file(client, path, tableFile, separator, mode, true);
}

}  // extern "C"
