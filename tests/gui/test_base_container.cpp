// Base containers through qrt32.dll: a base written and read back, and the
// box that refuses a container of 1 MiB or more.
#include "driver.h"
#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kClient = 40;

void slot(TbName s, const char *text) {
    std::memset(s, 0, TB_NAME_SLOT);
    std::memcpy(s, text, std::strlen(text));
}

// A base FOLVANE (written as path) with one member A of `records` records.
void write_base(const std::string &dir, const std::string &path, int records) {
    ASSERT_EQ(DefineTTs(kClient, (dir + "\\FOLVANE.TB").c_str(), (dir + "\\FOLVANES.TB").c_str()), 0);
    uint8_t head[120] = {0};
    head[0] = 1;
    head[1] = 'A';
    head[104] = 1;  // NbField
    ASSERT_EQ(AddRecord(kClient, "FOLVANE", head, sizeof head, TB_ADD_LAST), 0);
    TbName names[2], types[2];
    slot(names[0], "Label");
    slot(types[0], "CSTRING20");
    slot(names[1], "");
    slot(types[1], "");
    ASSERT_EQ(DefineTable(kClient, "A", nullptr, TB_STATIC_MEM, 1, names, types, 1, 0, 0), 0);
    ASSERT_EQ(OpenTable(kClient, "A", TB_OPEN_NEW), 0);
    char record[20] = "a label";
    for (int i = 0; i < records; ++i) ASSERT_EQ(AddRecord(kClient, "A", record, 20, TB_ADD_LAST), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, path.c_str()), 0);
    CloseCursor(kClient);
}

TEST(BaseContainerDll, WrittenAndReadBack) {
    std::string dir = gui::fresh_directory("qrt-mbf-dll");
    std::string path = dir + "\\FOLVANE.MBF";
    write_base(dir, path, 3);
    ASSERT_EQ(IsMFPFile(path.c_str()), 1);
    ASSERT_EQ(OpenMBase(kClient, path.c_str(), TB_OPEN_UPDATE), 0);
    TableInfo *a = GetTableInfo(kClient, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->recordCount, 3);
    EXPECT_STREQ(a->fileName, "FOLVANE.MBF");
    EXPECT_EQ(GetTableInfo(kClient, "FOLVANE")->tableType, 2);
    EXPECT_TRUE(gui::no_message_box());
    CloseCursor(kClient);
}

TEST(BaseContainerDll, AFileOfOneMebibyteIsRefusedWithABox) {
    std::string dir = gui::fresh_directory("qrt-mbf-dll-big");
    std::string path = dir + "\\FOLVANE.MBF";
    write_base(dir, path, 1);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(1048576 - 1);
        file.put('\0');
    }
    gui::MessageBoxInfo box;
    INT_PTR result = gui::drive([&] { return static_cast<INT_PTR>(OpenMBase(kClient, path.c_str(), TB_OPEN_UPDATE)); },
                                [&] { box = gui::answer_next_box(IDOK); });
    EXPECT_EQ(result, -1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.caption, "ERROR !!");
    EXPECT_EQ(box.text, "No More Memory Avaible to load datas");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
    CloseCursor(kClient);
}

}  // namespace
