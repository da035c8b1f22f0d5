// Text export and import of a full table (65,535 records of an integer, two
// strings, a date and a real), against the plainest loops doing the same
// work: formatting the values and writing them through one buffered stream,
// and reading lines and appending their records with TbAddRecord; and the
// same table as the member of a base, exported and imported whole.
#include "qrt32.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Times the engine's text export and import against hand-written loops over the same rows. The
// benchmarks share one client number, and AllClientDone ends each use of the tables before the
// same names are defined again. The import benchmarks first have exported_file write the text,
// then load it into a freshly defined table on each pass. The base benchmark changes into a
// scratch directory, because its file names are relative, and times filling and defining along
// with the export and import.
constexpr int32_t kClient = 12;
constexpr int kRecords = 65535;

#pragma pack(push, 1)
// Packed so that it matches the record that define describes, field for field: 4 + 20 + 30 + 11 +
// 8 = 73 bytes. With ordinary alignment, padding before amount would shift it from offset 65, and
// sizeof row would no longer be the record's length.
struct Row {
    int32_t id;
    char name[20];
    char city[30];
    char date[11];
    double amount;
};
#pragma pack(pop)

// The process id keeps two runs at the same time from writing to each other's files.
std::string scratch(const char *name) {
    return "/tmp/qrt-bench-" + std::to_string(getpid()) + "-" + name;
}

TableInfo *define(const char *table) {
    TbName names[6] = {}, types[6] = {};
    const char *n[] = {"ID", "NAME", "CITY", "DAY", "AMOUNT"};
    const char *t[] = {"LONG", "CSTRING20", "CSTRING30", "CSTRING11", "DOUBLE"};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(names[i], TB_NAME_SLOT, "%s", n[i]);
        std::snprintf(types[i], TB_NAME_SLOT, "%s", t[i]);
    }
    DefineTable(kClient, table, nullptr, TB_STATIC_MEM, 5, names, types, kRecords, 0, 0);
    OpenTable(kClient, table, TB_OPEN_NEW);
    return GetTableInfo(kClient, table);
}

TableInfo *filled_table() {
    TableInfo *t = define("CUSTOMERS");
    for (int i = 0; i < kRecords; ++i) {
        Row row = {};
        row.id = i * 7 - 1000;
        std::snprintf(row.name, sizeof row.name, "Customer %d", i);
        std::snprintf(row.city, sizeof row.city, "City of %d and more", i % 977);
        // The day stays within 1 to 28, so it exists in every month. The ten characters and their
        // terminator fill the 11 bytes exactly.
        std::snprintf(row.date, sizeof row.date, "%04d-%02d-%02d", 1990 + i % 30, 1 + i % 12, 1 + i % 28);
        // Multiples of 0.25 from -300.5 to 948.25, which a double holds exactly and %.15g prints
        // in full; row 1 gets -299.25.
        row.amount = (i % 1000) * 1.25 - 300.5;
        TbAddRecord(t, &row, sizeof row, TB_ADD_LAST);
    }
    return t;
}

void BM_ExportTable2ASCIIFile(benchmark::State &state) {
    filled_table();
    std::string path = scratch("export.txt");
    for (auto _ : state) ExportTable2ASCIIFile(kClient, "CUSTOMERS", path.c_str(), ';');
    std::remove(path.c_str());
    AllClientDone();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ExportTable2ASCIIFile)->Unit(benchmark::kMillisecond);

void BM_ExportBaseline_FormatAndBufferedWrite(benchmark::State &state) {
    TableInfo *t = filled_table();
    std::string path = scratch("baseline.txt");
    for (auto _ : state) {
        FILE *out = std::fopen(path.c_str(), "wb");
        // Record positions start at 1, while filled_table counts its rows from 0.
        for (uint32_t i = 1; i <= kRecords; ++i) {
            Row row;
            std::memcpy(&row, TbGetRecordAddress(t, static_cast<int32_t>(i)), sizeof row);
            // The precisions stop each string at its field's width, even if no terminator lies
            // within it.
            std::fprintf(out, "%d;%.20s;%.30s;%.11s;%.15g\r\n", row.id, row.name, row.city,
                         row.date, row.amount);
        }
        std::fclose(out);
    }
    std::remove(path.c_str());
    AllClientDone();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ExportBaseline_FormatAndBufferedWrite)->Unit(benchmark::kMillisecond);

std::string exported_file() {
    filled_table();
    std::string path = scratch("import.txt");
    ExportTable2ASCIIFile(kClient, "CUSTOMERS", path.c_str(), ';');
    AllClientDone();
    return path;
}

void BM_ImportASCII2Table(benchmark::State &state) {
    std::string path = exported_file();
    for (auto _ : state) {
        TableInfo *t = define("COPY");
        ImportASCII2Table(path.c_str(), t, ';', 0);
        // A short import would look fast, so a wrong count is reported as an error.
        if (TbGetNbRecs(t) != kRecords) state.SkipWithError("records missing");
        AllClientDone();
    }
    std::remove(path.c_str());
    std::remove(scratch("import.ERR").c_str());
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ImportASCII2Table)->Unit(benchmark::kMillisecond);

void BM_ImportBaseline_ReadLinesAndAdd(benchmark::State &state) {
    std::string path = exported_file();
    for (auto _ : state) {
        TableInfo *t = define("COPY");
        FILE *in = std::fopen(path.c_str(), "rb");
        char line[4800];
        Row row;
        while (std::fgets(line, sizeof line, in)) {
            // Clears what the previous line left, so shorter text or a missing field leaves no old
            // bytes in the record.
            std::memset(&row, 0, sizeof row);
            char *field = line;
            for (int f = 1; f <= 5; ++f) {
                char *end = std::strpbrk(field, ";\r\n");
                char kept = end ? *end : '\0';
                if (end) *end = '\0';
                TbSetRecBuffValue(t, f, &row, field);
                // After a separator the next field starts one past it. At a line end, field moves
                // to the terminator just written, so any remaining fields are read as empty text.
                field = kept == ';' ? end + 1 : field + std::strlen(field);
            }
            TbAddRecord(t, &row, sizeof row, TB_ADD_LAST);
        }
        std::fclose(in);
        if (TbGetNbRecs(t) != kRecords) state.SkipWithError("records missing");
        AllClientDone();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ImportBaseline_ReadLinesAndAdd)->Unit(benchmark::kMillisecond);

// A whole base of one member, the full table above, exported as text and
// imported back into an empty copy.  With range(0) 1 each city holds a ";"
// (the separator), so the member goes out in exact text; with 0 it is plain.
void base_of_customers() {
    DefineTTs(kClient, "RT.TB", "RTS.TB");  // in the current directory, the member's too
    uint8_t record[120] = {0};
    // The name's length, followed by its nine characters without a terminator; both change
    // together with the name.
    record[0] = 9;
    std::memcpy(record + 1, "CUSTOMERS", 9);
    record[104] = 5;  // NbField
    AddRecord(kClient, "RT", record, sizeof record, TB_ADD_LAST);
}

void BM_BaseTextRoundTrip(benchmark::State &state) {
    const bool exact = state.range(0) != 0;
    namespace fs = std::filesystem;
    // Each call resets failed, so the test below reports the change of directory, which also fails
    // if the directory could not be created.
    std::error_code failed;
    const fs::path start = fs::current_path(failed), dir = scratch("base");
    fs::create_directories(dir, failed);
    fs::current_path(dir, failed);
    if (failed) {
        state.SkipWithError("no scratch directory");
        return;
    }
    for (auto _ : state) {
        base_of_customers();
        TableInfo *t = filled_table();
        // Field 3 is the city, and index 4 is the space after "City": "City of 0 and more" becomes
        // "City;of 0 and more".
        if (exact)
            for (int32_t i = 1; i <= kRecords; ++i)
                static_cast<char *>(TbGetFieldAddress(t, i, 3))[4] = ';';
        ExportBase2ASCII(kClient, "RT", ';');
        AllClientDone();
        // The base and its empty member must be defined again before the import, since
        // AllClientDone has ended the first pair.
        base_of_customers();
        t = define("CUSTOMERS");
        ImportASCII2Base(kClient, "RT", ';');
        if (TbGetNbRecs(t) != kRecords) state.SkipWithError("records missing");
        AllClientDone();
    }
    // Leaves the scratch directory before deleting it, and restores the starting directory for
    // whatever runs next.
    fs::current_path(start, failed);
    fs::remove_all(dir, failed);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BaseTextRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
