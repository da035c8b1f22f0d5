// The 32-bit values that SysTab records keep for table descriptors.  In a
// 32-bit build that value is the descriptor's address, as readers of SysTab
// expect; in a 64-bit build an address does not fit, so descriptors are
// numbered in a registry instead.
#include "src/engine/engine.h"

#include <vector>

namespace qrt {

namespace {

constexpr bool kAddressesFit = sizeof(void *) <= sizeof(uint32_t);

struct Registry {
    platform::Lock lock;
    std::vector<TableInfo *> tables{nullptr};  // number 0 is never used
    std::vector<uint32_t> free_numbers;
};

Registry &registry() {
    static Registry *instance = new Registry;  // lives as long as the process
    return *instance;
}

}  // namespace

uint32_t handle_of(TableInfo *table) {
    if (!table) return 0;
    if constexpr (kAddressesFit) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(table));
    } else {
        Registry &r = registry();
        platform::Hold hold(r.lock);
        if (!r.free_numbers.empty()) {
            uint32_t number = r.free_numbers.back();
            r.free_numbers.pop_back();
            r.tables[number] = table;
            return number;
        }
        r.tables.push_back(table);
        return static_cast<uint32_t>(r.tables.size() - 1);
    }
}

TableInfo *table_of(uint32_t handle) {
    if constexpr (kAddressesFit) {
        return reinterpret_cast<TableInfo *>(static_cast<uintptr_t>(handle));
    } else {
        Registry &r = registry();
        platform::Hold hold(r.lock);
        return handle < r.tables.size() ? r.tables[handle] : nullptr;
    }
}

void forget_handle(uint32_t handle) {
    if constexpr (!kAddressesFit) {
        Registry &r = registry();
        platform::Hold hold(r.lock);
        if (handle == 0 || handle >= r.tables.size() || !r.tables[handle]) return;
        r.tables[handle] = nullptr;
        r.free_numbers.push_back(handle);
    } else {
        (void)handle;
    }
}

}  // namespace qrt

extern "C" TableInfo *TbTableFromHandle(uint32_t handle) { return qrt::table_of(handle); }
