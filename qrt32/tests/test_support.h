// Small helpers shared by the engine's tests.
#ifndef QRT_TEST_SUPPORT_H
#define QRT_TEST_SUPPORT_H

#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace qrt_test {

// Field names or type names as NUL-terminated 21-byte slots, as DefineTable takes them.
inline std::vector<TbName> slots(std::initializer_list<const char *> names) {
    std::vector<TbName> out(names.size() + 1);
    std::memset(out.data(), 0, out.size() * sizeof(TbName));
    size_t i = 0;
    for (const char *n : names) {
        size_t length = strnlen(n, TB_NAME_SLOT - 1);  // cut to the slot, as intended
        std::memcpy(out[i++], n, length);
    }
    return out;
}

inline intptr_t define(int32_t client, const char *table, std::initializer_list<const char *> fields,
                       std::initializer_list<const char *> types, int32_t capacity = 1,
                       int32_t sortOrder = 0, int32_t keys = 0) {
    std::vector<TbName> f = slots(fields), t = slots(types);
    return DefineTable(client, table, nullptr, TB_STATIC_MEM, static_cast<int32_t>(fields.size()),
                       f.data(), t.data(), capacity, sortOrder, keys);
}

// A 16-bit value at any address (records need not be aligned).
inline uint16_t word_at(const void *address) {
    uint16_t value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// Every test starts and ends with no clients.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { AllClientDone(); }
    void TearDown() override { AllClientDone(); }
};

// Whole files in and out, in binary.
void write_file(const std::string &path, const std::string &bytes);
std::string read_file(const std::string &path);
// The names in a directory, sorted.
std::vector<std::string> sorted_names(const std::string &directory);

}  // namespace qrt_test

#endif
