// A base container file written through qrt32.dll, for the scenarios that
// open one: a base whose one member table holds the records given.
#ifndef TARVIK_GUI_ONE_MEMBER_BASE_H
#define TARVIK_GUI_ONE_MEMBER_BASE_H

#include <cstdint>
#include <string>
#include <vector>

namespace gui {

struct MemberField {
    const char *name;
    const char *type;  // a type name such as "WORD" or "CSTRING20"
};

struct OneMemberBase {
    std::string base;    // the head table's name, "FOLVANE"
    std::string member;  // the member table's name, "A"
    std::vector<MemberField> fields;
    int32_t sort_order = 0;  // TB_SORT_NONE
    int32_t key_count = 0;
    std::vector<std::vector<uint8_t>> records;  // record images, first to last
};

// Defines the base's head tables (dir\BASE.TB and dir\BASES.TB) and its
// member for `client`, writes them all to the container file `path` and
// closes every table of the client.  A failed step fails the scenario.
void write_one_member_base(int32_t client, const std::string &dir, const std::string &path,
                           const OneMemberBase &base);

}  // namespace gui

#endif
