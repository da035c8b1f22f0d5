// Tables to text files: one line a record, ended by CR LF.  The file is
// replaced only once every line was written.
#include "src/text/text_export.h"

#include "src/engine/engine.h"
#include "src/text/exact_text.h"
#include "src/text/record_text.h"
#include "src/text/text_writer.h"

#include <cstring>

namespace {

// The unsigned value lets bytes from 128 up pass. The test for 32 comes first because strchr would
// also find a NUL, at the end of its list.
bool fits_file_name(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 32 && !std::strchr("\\/:*?\"<>|", c);
}

// Every record's line through `line_of` (which appends a record's text and
// answers its conversion's result), after `first_line` when there is one.
template <typename LineOf>
int32_t write_lines(TableInfo *t, const char *path, const char *first_line, LineOf line_of) {
    qrt::TextWriter out;
    int32_t opened = out.open(path, qrt::TextWriter::Mode::Replace);
    if (opened != TB_OK) return opened;
    if (first_line) out.write(first_line, std::strlen(first_line));
    int32_t result = TB_OK;
    std::string line;
    for (uint32_t i = 1; i <= t->recordCount; ++i) {
        if (!TbGetRecordAddress(t, static_cast<int32_t>(i))) continue;
        line.clear();
        int32_t converted = line_of(static_cast<uint16_t>(i), line);
        if (converted != TB_OK) result = converted;
        line += "\r\n";
        out.write(line.data(), line.size());
    }
    int32_t written = out.commit();
    return written != TB_OK ? written : result;
}

char export_separator(int32_t separator) {
    char s = qrt::separator_of(separator);
    return s == '\0' ? ';' : s;
}

// True when every record reads back as plain text, so that the file needs
// no exact text.
bool every_record_reads_back_plain(TableInfo *t, char separator) {
    for (uint32_t i = 1; i <= t->recordCount; ++i)
        if (!qrt::reads_back_plain(t, static_cast<uint16_t>(i), separator)) return false;
    return true;
}

}  // namespace

namespace qrt {

int32_t export_table(TableInfo *t, const char *path, int32_t separator) {
    const char s = export_separator(separator);
    return write_lines(t, path, nullptr, [&](uint16_t i, std::string &line) {
        return qrt::append_record_text(t, i, s, line);
    });
}

int32_t export_base_member(TableInfo *t, const char *path, int32_t separator) {
    const char s = export_separator(separator);
    const char *mark = every_record_reads_back_plain(t, s) ? nullptr : kExactTextMark;
    return write_lines(t, path, mark, [&](uint16_t i, std::string &line) {
        return qrt::append_exact_record(t, i, s, line);
    });
}

std::string table_text_file(const char *table) {
    char name[TB_NAME_SLOT + 1];
    plain_name(table, name, sizeof name);
    // Tables sharing their first 8 characters share a file: INVOICES_A and INVOICES_B both give
    // INVOICES.TXT, and the later export replaces the earlier.
    std::string file(name, strnlen(name, 8));
    for (char &c : file)
        if (!fits_file_name(c)) c = '_';
    // Dots pass the character test above, so these two directory names are caught here and become
    // "_" and "__".
    if (file == "." || file == "..") file.assign(file.size(), '_');
    return file + ".TXT";
}

}  // namespace qrt

extern "C" {

int32_t ExportTable2ASCII(int32_t client, const char *table, int32_t separator) {
    TableInfo *t = GetTableInfo(client, table);
    // An unknown table answers TB_OK and no file is written.
    if (!t) return TB_OK;
    return qrt::export_table(t, qrt::table_text_file(table).c_str(), separator);
}

int32_t ExportTable2ASCIIFile(int32_t client, const char *table, const char *path,
                              int32_t separator) {
    TableInfo *t = GetTableInfo(client, table);
    if (!t) return TB_OK;
    if (!path) return TB_ERR_NO_FILE;
    // The converted path belongs to this function and must be released after the export, whatever
    // its result.
    char *full = qrt::path_text(path);
    if (!full) return TB_ERR_NO_MEMORY;
    int32_t result = qrt::export_table(t, full, separator);
    qrt::release(full);
    return result;
}

}  // extern "C"
