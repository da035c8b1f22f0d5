// Fuzz target: any bytes as a text file of record lines.  The buffered line
// reader (fed in reads of a size the input picks) and ReadLn must give back
// exactly the bytes they were given, in pieces that fit a line buffer; every
// whole line then goes through the tokens and into a keyed table.
#include "qrt32.h"

#include "platform/platform.h"
#include "src/text/line_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kClient = 22;

struct Memory {
    const uint8_t *data;
    size_t size, at, chunk;
    // Copies the smallest of chunk, count and the bytes left, so it answers 0 at the end of the
    // input; chunk must be at least 1, or the end would seem to come early.
    static int32_t read(void *context, void *buffer, uint32_t count) {
        auto *m = static_cast<Memory *>(context);
        size_t n = std::min({m->chunk, static_cast<size_t>(count), m->size - m->at});
        std::memcpy(buffer, m->data + m->at, n);
        m->at += n;
        return static_cast<int32_t>(n);
    }
};

void check(bool condition) {
    if (!condition) std::abort();
}

TableInfo *keyed_table() {
    // Seven slots for six fields, as the descriptor's name arrays have n+1; the last stays zero.
    TbName names[7] = {}, types[7] = {};
    const char *n[] = {"K", "S", "P", "W", "R", "D"};
    const char *t[] = {"LONG", "CSTRING12", "STRING8", "WORD", "REAL", "DOUBLE"};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(names[i], TB_NAME_SLOT, "%s", n[i]);
        std::snprintf(types[i], TB_NAME_SLOT, "%s", t[i]);
    }
    // Capacity 1 makes the second distinct record grow the storage; K alone is the key, so a line
    // repeating it overwrites.
    DefineTable(kClient, "LINES", nullptr, TB_STATIC_MEM, 6, names, types, 1, TB_SORT_NONE, 1);
    OpenTable(kClient, "LINES", TB_OPEN_NEW);
    return GetTableInfo(kClient, "LINES");
}

void tokens_of(const char *line, char separator, int32_t mode, TableInfo *t) {
    int32_t count = CountToken(line, separator);
    check(count >= 1);
    // Room for the whole line and its NUL, since a line without separators is a single token.
    std::string token(std::strlen(line) + 1, '\0');
    // Asks for one token past the last, up to 12: "a;b" counts 2, so n runs 1 to 3 with modes 1,
    // 2, 0.
    for (int32_t n = 1; n <= std::min(count + 1, 12); ++n) {
        GetToken(line, separator, n, &token[0], n % 3);
        check(std::strlen(token.c_str()) <= std::strlen(line));
    }
    AddASCIIRecord(t, line, separator, mode);
}

const std::string &scratch_path() {
    // The process id keeps fuzzers running side by side off each other's file.
    static const std::string path = "/tmp/qrt-fuzz-" + std::to_string(getpid()) + ".txt";
    return path;
}

void read_back_with_readln(const uint8_t *data, size_t size) {
    FILE *out = std::fopen(scratch_path().c_str(), "wb");
    if (!out) return;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    int32_t file = platform::file_open(scratch_path().c_str(), platform::OpenMode::Read);
    if (file < 0) return;
    std::string all;
    char line[qrt::kLineBuffer + 1];
    while (int32_t n = ReadLn(file, line)) {
        // Must pass before line[n] is read below.
        check(n > 0 && static_cast<size_t>(n) < qrt::kLineBuffer);
        check(line[n] == '\0');
        all.append(line, static_cast<size_t>(n));
    }
    platform::file_close(file);
    check(all == std::string(reinterpret_cast<const char *>(data), size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    // From 1 (byte 0) to 9436 (byte 255), so reads are never empty.
    size_t chunk = 1 + data[0] * 37u;
    static const char kSeparators[] = {';', ',', ' ', '\t'};
    char separator = kSeparators[data[1] & 3];
    // Uses the bits above the separator's two: 22 picks a space (22 & 3 = 2) and mode 2 (5 % 3).
    int32_t mode = (data[1] >> 2) % 3;
    data += 2;
    size -= 2;

    TableInfo *t = keyed_table();
    Memory memory{data, size, 0, chunk};
    qrt::LineReader reader(Memory::read, &memory);
    char line[qrt::kLineBuffer];
    std::string all;
    bool whole = true, continuing = false;
    while (size_t n = reader.next_piece(line, sizeof line, &whole)) {
        check(n < qrt::kLineBuffer && line[n] == '\0');
        // Only a piece that fills the buffer may stop short of the line's end.
        check(whole || n == qrt::kLineBuffer - 1);
        all.append(line, n);
        // The tail of a long line also reports whole, so continuing excludes it; the length test
        // excludes lines with an embedded NUL, which the C-string calls would cut.
        if (whole && !continuing && std::strlen(line) == n) tokens_of(line, separator, mode, t);
        continuing = !whole;
    }
    check(all == std::string(reinterpret_cast<const char *>(data), size));
    read_back_with_readln(data, size);
    // Drops LINES so that the next input defines it afresh.
    AllClientDone();
    return 0;
}
