// Open addressing with linear probing: the table holds numbers, the names
// stay where they are.
#include "compare/name_groups.h"

namespace compare {

namespace {

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds letters as same_name does, so names equal there also hash alike.
uint32_t folded_hash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(fold(c))) * 16777619u;
    return hash;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (fold(a[k]) != fold(b[k])) return false;
    return true;
}

uint32_t NameGroups::group_of(std::string_view name, uint32_t member) {
    // Keeps at least half the slots empty, so the probe below must meet a 0 and end. Sixteen slots
    // take eight groups; the next call doubles them, even for a known name.
    if ((members_.size() + 1) * 2 > slots_.size()) grow();
    const uint32_t hash = folded_hash(name), mask = static_cast<uint32_t>(slots_.size() - 1);
    for (uint32_t at = hash & mask;; at = (at + 1) & mask) {
        const uint32_t slot = slots_[at];
        if (slot == 0) {
            slots_[at] = static_cast<uint32_t>(members_.size()) + 1;
            members_.push_back(member);
            hashes_.push_back(hash);
            return static_cast<uint32_t>(members_.size()) - 1;
        }
        // Unequal hashes settle the matter without calling name_of_. Equal ones need the first
        // member's name, which must therefore stay obtainable and unchanged.
        if (hashes_[slot - 1] == hash && same_name(name_of_(members_[slot - 1]), name)) return slot - 1;
    }
}

void NameGroups::grow() {
    // The size stays a power of two, as the masks require.
    slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
    const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
    for (uint32_t group = 0; group < members_.size(); ++group) {
        // The kept hashes place the groups again without asking for names.
        uint32_t at = hashes_[group] & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = group + 1;
    }
}

}  // namespace compare
