// Base containers through qrt32.dll: a base written and read back, and the
// box that refuses a container of 1 MiB or more.
#include "driver.h"
#include "one_member_base.h"
#include "qrt32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kClient = 40;

// A base FOLVANE (written as path) with one member A of `records` records.
void write_base(const std::string &dir, const std::string &path, int records) {
    // The record is the one CSTRING20 field: seven letters, then thirteen zeros that end the text.
    std::vector<uint8_t> label(20, 0);
    std::memcpy(label.data(), "a label", 7);
    gui::write_one_member_base(kClient, dir, path,
                               {"FOLVANE", "A", {{"Label", "CSTRING20"}}, TB_SORT_NONE, 0,
                                std::vector<std::vector<uint8_t>>(records, label)});
}

TEST(BaseContainerDll, WrittenAndReadBack) {
    std::string dir = gui::fresh_directory("qrt-mbf-dll");
    std::string path = dir + "\\FOLVANE.MBF";
    write_base(dir, path, 3);
    ASSERT_EQ(IsMFPFile(path.c_str()), 1);
    // write_base has already closed the client's tables, so what GetTableInfo finds below was
    // loaded from the file.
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
        // Writing one byte at offset 1048575 makes the file exactly 1048576 bytes long. Opening
        // with in and out keeps the base already written at its start, and the block's end closes
        // the stream before OpenMBase reads the file.
        file.seekp(1048576 - 1);
        file.put('\0');
    }
    gui::MessageBoxInfo box;
    // The box comes up while OpenMBase is still running, so the second step answers it and the
    // call's own return value is checked afterwards.
    INT_PTR result = gui::drive([&] { return static_cast<INT_PTR>(OpenMBase(kClient, path.c_str(), TB_OPEN_UPDATE)); },
                                [&] { box = gui::answer_next_box(IDOK); });
    EXPECT_EQ(result, -1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.caption, "ERROR !!");
    EXPECT_EQ(box.text, "No More Memory Avaible to load datas");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    // The refused open must not leave member A defined for the client.
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
    CloseCursor(kClient);
}

}  // namespace
