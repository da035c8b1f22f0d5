// Grouping a million names without sorting them: each name, its ASCII
// letters taken without case, gets the number of its group, in a hash
// table that holds no name of its own.
#ifndef COMPARE_NAME_GROUPS_H
#define COMPARE_NAME_GROUPS_H

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace compare {

// Names compared without regard to the case of ASCII letters (the dialogs'
// tables keep names in that upper case).
bool same_name(std::string_view a, std::string_view b);

// The groups of equal names: the first name of a group stays with the
// caller, who answers it by its group's number through `name_of`.
class NameGroups {
public:
    explicit NameGroups(std::function<std::string_view(uint32_t member)> name_of) : name_of_(std::move(name_of)) {}
    // The group of `name` (0, 1, ... in the order first seen); a new group,
    // whose member is `member`, when none has the name yet.
    uint32_t group_of(std::string_view name, uint32_t member);
    uint32_t size() const { return static_cast<uint32_t>(members_.size()); }

private:
    void grow();
    std::function<std::string_view(uint32_t)> name_of_;
    std::vector<uint32_t> slots_;    // group + 1, 0 for none
    std::vector<uint32_t> members_;  // per group
    std::vector<uint32_t> hashes_;   // per group
};

}  // namespace compare

#endif
