/*
 * Builds the head and member tables of a base for one client and writes them into a container
 * file. The order matters: the head record naming the member goes in first, then the member table
 * is defined, opened and filled, and only then is the container written and the client's tables
 * closed. Each ASSERT returns from the function at the first failing step, so later steps can rely
 * on earlier ones.
 */
#include "one_member_base.h"

#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gui {

namespace {

// Head records: IdTable STRING20 at 0 (a count, then the letters), NbField
// at 104.
constexpr size_t kHeadRecord = 120;
constexpr size_t kNbField = 104;
// Room for the scenarios' members and the empty slot that ends the lists.
constexpr size_t kMostFields = 8;

// Zeroes the whole slot first, so a short text is followed by zeros and "" leaves an empty slot.
// The text must fit in TB_NAME_SLOT.
void slot(TbName s, const char *text) {
    std::memset(s, 0, TB_NAME_SLOT);
    std::memcpy(s, text, std::strlen(text));
}

}  // namespace

void write_one_member_base(int32_t client, const std::string &dir, const std::string &path,
                           const OneMemberBase &base) {
    ASSERT_EQ(DefineTTs(client, (dir + "\\" + base.base + ".TB").c_str(),
                        (dir + "\\" + base.base + "S.TB").c_str()), 0);
    uint8_t head[kHeadRecord] = {0};
    head[0] = static_cast<uint8_t>(base.member.size());
    std::memcpy(head + 1, base.member.data(), base.member.size());
    head[kNbField] = static_cast<uint8_t>(base.fields.size());
    ASSERT_EQ(AddRecord(client, base.base.c_str(), head, sizeof head, TB_ADD_LAST), 0);

    // The field lists end with an empty slot.
    ASSERT_LT(base.fields.size(), kMostFields);
    TbName names[kMostFields], types[kMostFields];
    // Runs one past the last field: with one field, i = 0 writes it and i = 1 writes the empty
    // slot.
    for (size_t i = 0; i <= base.fields.size(); ++i) {
        slot(names[i], i < base.fields.size() ? base.fields[i].name : "");
        slot(types[i], i < base.fields.size() ? base.fields[i].type : "");
    }
    const char *member = base.member.c_str();
    ASSERT_EQ(DefineTable(client, member, nullptr, TB_STATIC_MEM,
                          static_cast<int32_t>(base.fields.size()), names, types, 1,
                          base.sort_order, base.key_count), 0);
    ASSERT_EQ(OpenTable(client, member, TB_OPEN_NEW), 0);
    for (const std::vector<uint8_t> &record : base.records)
        ASSERT_EQ(AddRecord(client, member, record.data(), static_cast<int32_t>(record.size()),
                            TB_ADD_LAST), 0);
    ASSERT_EQ(MBFWriteAllInOne(client, path.c_str()), 0);
    CloseCursor(client);
}

}  // namespace gui
