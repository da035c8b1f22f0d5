// A scratch directory with a small base in it, for the base and container
// tests.
#ifndef QRT_BASE_FIXTURE_H
#define QRT_BASE_FIXTURE_H

#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace qrt_test {

// Head records: IdTable STRING20 at 0, DataFile STRING80 at 21, then the
// INTEGER fields Flags, NbField, OpenFlag, CloseFlag, MaxRecs, SortFlag,
// SortFld from 102 and XREFCHK at 116.
constexpr int kHeadRecord = 120;
constexpr int kStructRecord = 63;

inline void put_counted(uint8_t *at, const std::string &text) {
    at[0] = static_cast<uint8_t>(text.size());
    std::memcpy(at + 1, text.data(), text.size());
}

inline void put_word(uint8_t *at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline std::string current_dir() {
    char buffer[4096];
    platform::current_directory(buffer, sizeof buffer);
    return buffer;
}

class BaseTest : public EngineTest {
protected:
    static constexpr int kClient = 12;

    void SetUp() override {
        EngineTest::SetUp();
        dir = tree.root_text();
        start_dir = current_dir();
    }
    void TearDown() override {
        EXPECT_EQ(current_dir(), start_dir);  // no call leaves the directory changed
        platform::fail_write_after(0);
        platform::observe_boxes(nullptr);
        EngineTest::TearDown();
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }

    // The head and structure tables of base `name`, defined empty (files
    // name.TB and nameS.TB in the scratch directory).
    TableInfo *new_base(const std::string &name) {
        EXPECT_EQ(DefineTTs(kClient, path(name + ".TB").c_str(), path(name + "S.TB").c_str()), 0);
        return GetTableInfo(kClient, name.c_str());
    }
    void add_member(const std::string &base, const std::string &id, const std::string &file,
                    int fields = 2, int sort = 0, int keys = 0) {
        uint8_t record[kHeadRecord] = {0};
        put_counted(record, id);
        put_counted(record + 21, file);
        put_word(record + 104, fields);
        put_word(record + 110, 5);
        put_word(record + 112, sort);
        put_word(record + 114, keys);
        ASSERT_EQ(AddRecord(kClient, base.c_str(), record, kHeadRecord, TB_ADD_LAST), 0);
    }
    void add_field(const std::string &structure, const std::string &id, const std::string &field,
                   const std::string &type) {
        uint8_t record[kStructRecord] = {0};
        put_counted(record, id);
        put_counted(record + 21, field);
        put_counted(record + 42, type);
        ASSERT_EQ(AddRecord(kClient, structure.c_str(), record, kStructRecord, TB_ADD_LAST), 0);
    }
    // A member table of a WORD and a CSTRING20 with `count` records.
    TableInfo *member(const std::string &name, int count, int client = kClient) {
        EXPECT_EQ(define(client, name.c_str(), {"Number", "Label"}, {"WORD", "CSTRING20"}, 1, 2, 1), 0);
        EXPECT_EQ(OpenTable(client, name.c_str(), TB_OPEN_NEW), 0);
        TableInfo *t = GetTableInfo(client, name.c_str());
        for (int i = 1; i <= count; ++i) {
            uint8_t record[22] = {0};
            put_word(record, i);
            std::snprintf(reinterpret_cast<char *>(record + 2), 20, "%s %d", name.c_str(), i);
            EXPECT_EQ(TbAddRecord(t, record, 22, TB_ADD_LAST), 0);
        }
        return t;
    }
    // A base FOLVANE with members A (3 records) and B (2 records), in memory.
    void sample_base() {
        new_base("FOLVANE");
        add_member("FOLVANE", "A", "A.DB");
        add_member("FOLVANE", "B", "B.DB");
        member("A", 3);
        member("B", 2);
    }
    // Saves a table to a file of the scratch directory.
    int32_t save(const std::string &table, const std::string &name, int client = kClient) {
        std::string file = path(name);
        std::vector<char> buffer(file.begin(), file.end());
        buffer.push_back('\0');
        return SaveTable(client, table.c_str(), buffer.data());
    }
    std::vector<char> buffer(const std::string &text, size_t room = 16) {
        std::vector<char> out(text.begin(), text.end());
        out.resize(text.size() + room, '\0');
        return out;
    }
    // The files of the scratch directory that are not among `expected`.
    std::vector<std::string> stray_files(std::initializer_list<std::string> expected) const {
        std::vector<std::string> out;
        for (const auto &entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            bool known = false;
            for (const std::string &e : expected) known = known || e == name;
            if (!known) out.push_back(name);
        }
        return out;
    }
    static bool client_has_tables(int client) {
        TableInfo *catalogue = GetTbClient(client, 0) ? GetSystemTable(client) : nullptr;
        return catalogue && TbGetNbRecs(catalogue) > 0;
    }

    test_tree::TempTree tree;
    std::string dir, start_dir;
};

}  // namespace qrt_test

#endif
