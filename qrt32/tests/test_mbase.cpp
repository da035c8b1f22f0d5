// Base containers: writing and reading a whole base in one file, and the
// container-base operations on top of them.
#include "base_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using qrt_test::read_file;
using qrt_test::write_file;

namespace fs = std::filesystem;

namespace {

std::string box_text, box_caption;
int boxes = 0;
void record_box(const char *text, const char *caption) {
    box_text = text;
    box_caption = caption;
    ++boxes;
}

class BaseContainer : public qrt_test::BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        boxes = 0;
        platform::observe_boxes(record_box);
    }
    std::string mbf() const { return path("FOLVANE.MBF"); }
    // A head table FOLVANE whose member BIG holds records of 100 bytes.
    void big_base(int records) {
        new_base("FOLVANE");
        add_member("FOLVANE", "BIG", "BIG.DB", 1);
        ASSERT_EQ(qrt_test::define(kClient, "BIG", {"Blob"}, {"BUFFBYTE100"}), 0);
        ASSERT_EQ(OpenTable(kClient, "BIG", TB_OPEN_NEW), 0);
        uint8_t record[100] = {0};
        for (int i = 0; i < records; ++i) {
            record[0] = static_cast<uint8_t>(i);
            ASSERT_EQ(AddRecord(kClient, "BIG", record, 100, TB_ADD_LAST), 0);
        }
    }
    // A base NEWBASE of separate files in the current directory: the head
    // NEWBASE and its member A (two records) in A.DB, all closed again.
    void separate_file_base() {
        new_base("NEWBASE");
        add_member("NEWBASE", "A", "A.DB");
        ASSERT_EQ(save("NEWBASE", "NEWBASE"), 0);
        member("A", 2);
        ASSERT_EQ(save("A", "A.DB"), 0);
        AllClientDone();
    }
};

TEST_F(BaseContainer, WrittenAndReadBack) {
    sample_base();
    SetTableGrowth(kClient, "A", 40);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    AllClientDone();
    ASSERT_EQ(OpenMBase(kClient, mbf().c_str(), TB_OPEN_UPDATE), 0);
    for (const char *name : {"FOLVANE", "A", "B"}) {
        TableInfo *t = GetTableInfo(kClient, name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_STREQ(t->fileName, "FOLVANE.MBF") << name;
        EXPECT_EQ(t->openMode, TB_OPEN_UPDATE) << name;
        EXPECT_EQ(t->capacity, t->recordCount) << name;
    }
    EXPECT_EQ(GetTableInfo(kClient, "FOLVANE")->tableType, 2);
    TableInfo *a = GetTableInfo(kClient, "A");
    EXPECT_EQ(a->recordCount, 3);
    EXPECT_EQ(a->sortOrder, TB_SORT_ASC);
    EXPECT_EQ(a->keyFieldCount, 1);
    EXPECT_EQ(a->growth, 40);
    EXPECT_STREQ(static_cast<const char *>(TbGetFieldAddress(a, 3, 2)), "A 3");
    EXPECT_EQ(stray_files({"FOLVANE.MBF"}), std::vector<std::string>{});
}

TEST_F(BaseContainer, HeadWithoutMembersIsOneEntry) {
    new_base("FOLVANE");
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    std::string bytes = read_file(mbf());
    EXPECT_EQ(bytes[23], 1);
    EXPECT_EQ(bytes.substr(29 + 529 + 111, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.size(), 29u + 644 + 571);
    // The second entry's offset is the head image's size.
    add_member("FOLVANE", "A", "A.DB");
    member("A", 1);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    bytes = read_file(mbf());
    uint32_t second = 0;
    for (int i = 3; i >= 0; --i) second = (second << 8) | static_cast<uint8_t>(bytes[29 + 529 + 115 + 111 + i]);
    EXPECT_EQ(second, 151u + 420 + 120);
    EXPECT_EQ(MBFWriteAllInOne(kClient, path("NOHEAD.MBF").c_str()), TB_ERR_NOT_FOUND);
    EXPECT_FALSE(platform::file_exists(path("NOHEAD.MBF").c_str()));
}

TEST_F(BaseContainer, TheWholeFileStaysBelowOneMebibyte) {
    write_file(mbf(), "the previous container");
    // The head image takes 691 bytes, BIG's 193 + 100 per record, the index
    // of the two 759.  With 10477 records the images and the header take
    // 1,048,613 bytes.
    big_base(10477);
    TableInfo *big = GetTableInfo(kClient, "BIG");
    EXPECT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), TB_ERR_DISK_FULL);
    EXPECT_EQ(read_file(mbf()), "the previous container");
    // 10476 records: the images and the header stay below the limit, the
    // file with its index would not, and no reader would take it.
    ASSERT_EQ(TbDeleteRecord(big, 1), 0);
    EXPECT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), TB_ERR_DISK_FULL);
    EXPECT_EQ(read_file(mbf()), "the previous container");
    // 10469 records: 1,048,572 bytes in all.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(TbDeleteRecord(big, 1), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    EXPECT_EQ(read_file(mbf()).size(), 1048572u);
    AllClientDone();
    EXPECT_EQ(OpenMBase(kClient, mbf().c_str(), TB_OPEN_READ), 0);
    EXPECT_EQ(TbGetNbRecs(GetTableInfo(kClient, "BIG")), 10469);
    EXPECT_EQ(boxes, 0);
}

TEST_F(BaseContainer, AFileOfOneMebibyteIsRefusedWithABox) {
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    AllClientDone();
    std::string bytes = read_file(mbf());
    bytes.resize(1048576, '\0');
    write_file(mbf(), bytes);
    EXPECT_EQ(OpenMBase(kClient, mbf().c_str(), TB_OPEN_UPDATE), -1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(box_text, "No More Memory Avaible to load datas");
    EXPECT_EQ(box_caption, "ERROR !!");
    EXPECT_FALSE(client_has_tables(kClient));
}

TEST_F(BaseContainer, AMemberAlreadyDefinedStaysAsItWas) {
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    AllClientDone();
    TableInfo *mine = member("A", 7);
    ASSERT_EQ(MBFOpenAll(kClient, mbf().c_str(), TB_OPEN_READ), 0);
    EXPECT_EQ(GetTableInfo(kClient, "A"), mine);
    EXPECT_EQ(mine->recordCount, 7);
    EXPECT_EQ(mine->fileName, nullptr);
    ASSERT_NE(GetTableInfo(kClient, "B"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "B")->recordCount, 2);
}

TEST_F(BaseContainer, OpenMBaseTakesThePathAsItIs) {
    EXPECT_EQ(OpenMBase(kClient, nullptr, TB_OPEN_UPDATE), -1);
    EXPECT_EQ(OpenMBase(kClient, "", TB_OPEN_UPDATE), 0);
    EXPECT_FALSE(client_has_tables(kClient));
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    AllClientDone();
    // No ".MBF" is added when opening.
    EXPECT_EQ(OpenMBase(kClient, path("FOLVANE").c_str(), TB_OPEN_UPDATE), -1);
    write_file(path("PLAIN.MBF"), "not a container at all");
    EXPECT_EQ(OpenMBase(kClient, path("PLAIN.MBF").c_str(), TB_OPEN_UPDATE), -1);
    EXPECT_FALSE(client_has_tables(kClient));
}

TEST_F(BaseContainer, SaveMBaseAddsTheExtension) {
    sample_base();
    std::vector<char> text = buffer(path("FOLVANE"));
    ASSERT_EQ(SaveMBase(kClient, text.data()), 0);
    EXPECT_EQ(std::string(text.data()), mbf());
    EXPECT_EQ(IsMFPFile(mbf().c_str()), 1);
    // A head table that is not defined writes nothing.
    std::vector<char> other = buffer(path("OTHER.MBF"));
    EXPECT_NE(SaveMBase(kClient, other.data()), 0);
    EXPECT_FALSE(platform::file_exists(path("OTHER.MBF").c_str()));
    // A drive stays part of the path.
    std::vector<char> drive = buffer("C:\\WORK\\FOLVANE");
    DoMBase(kClient, drive.data(), 0, 5);
    EXPECT_STREQ(drive.data(), "C:\\WORK\\FOLVANE.MBF");
}

// The room qrt32.h asks for is all that is written: ".MBF" and its NUL after
// the path, and nothing at all into a path that has its extension.  Exact
// buffers, so that AddressSanitizer sees any byte written past them.
TEST_F(BaseContainer, PathBuffersAreWrittenOnlyWithinTheirRoom) {
    sample_base();
    const std::string bare = path("FOLVANE");
    std::vector<char> room(bare.size() + 5, '#');
    std::memcpy(room.data(), bare.c_str(), bare.size() + 1);
    ASSERT_EQ(SaveMBase(kClient, room.data()), 0);
    EXPECT_EQ(std::string(room.data(), room.size() - 1), mbf());
    const std::string full = mbf();
    for (int code : {3, 4, 2, 5}) {
        std::vector<char> exact(full.c_str(), full.c_str() + full.size() + 1);
        EXPECT_EQ(DoMBase(kClient, exact.data(), TB_OPEN_UPDATE, code), 0) << code;
        EXPECT_EQ(std::string(exact.data()), full) << code;
    }
}

TEST_F(BaseContainer, SaveAsRenamesTheHead) {
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    std::string old_bytes = read_file(mbf());
    char head[TB_NAME_SLOT] = "folvane";
    ASSERT_EQ(SaveASMBase(kClient, head, path("OTHER.MBF").c_str()), 0);
    EXPECT_STREQ(head, "OTHER");
    EXPECT_NE(GetTableInfo(kClient, "OTHER"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "FOLVANE"), nullptr);
    EXPECT_EQ(read_file(mbf()), old_bytes);
    AllClientDone();
    ASSERT_EQ(OpenMBase(kClient, path("OTHER.MBF").c_str(), TB_OPEN_UPDATE), 0);
    EXPECT_NE(GetTableInfo(kClient, "B"), nullptr);

    char none[TB_NAME_SLOT] = "NOHEAD";
    EXPECT_EQ(SaveASMBase(kClient, none, path("THIRD.MBF").c_str()), 0);
    EXPECT_FALSE(platform::file_exists(path("THIRD.MBF").c_str()));
}

// A save under a new name that fails renames nothing and leaves the
// caller's buffer as it was: the base saves under its old name afterwards.
TEST_F(BaseContainer, AFailedSaveAsChangesNoName) {
    sample_base();
    char head[TB_NAME_SLOT] = "folvane";
    EXPECT_LT(SaveASMBase(kClient, head, path("no-such-dir/OTHER.MBF").c_str()), 0);
    EXPECT_STREQ(head, "folvane");
    EXPECT_NE(GetTableInfo(kClient, "FOLVANE"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "OTHER"), nullptr);
    std::vector<char> text = buffer(mbf());
    EXPECT_EQ(SaveMBase(kClient, text.data()), 0);
    EXPECT_EQ(IsMFPFile(mbf().c_str()), 1);
}

TEST_F(BaseContainer, DoMBaseCodes) {
    sample_base();
    std::vector<char> text = buffer(path("FOLVANE"));
    EXPECT_EQ(DoMBase(kClient, text.data(), 0, 5), 0);
    EXPECT_EQ(std::string(text.data()), mbf());
    EXPECT_FALSE(platform::file_exists(mbf().c_str()));
    EXPECT_EQ(GetTableInfo(kClient, "A")->recordCount, 3);

    TbSetSortFlags(GetTableInfo(kClient, "B"), TB_SORT_DESC, 1);
    ASSERT_EQ(SortMBase(kClient, text.data()), 0);
    EXPECT_EQ(qrt_test::word_at(TbGetFieldAddress(GetTableInfo(kClient, "B"), 1, 1)), 2);
    ASSERT_EQ(CloseMBase(kClient, text.data()), 0);
    for (const char *name : {"FOLVANE", "A", "B"}) EXPECT_EQ(GetTableInfo(kClient, name), nullptr);
}

TEST_F(BaseContainer, OpenMBaseTableLoadsOneTable) {
    sample_base();
    ASSERT_EQ(RenameTableFile(kClient, "B", "b.db"), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    AllClientDone();
    EXPECT_EQ(OpenMBaseTable(kClient, mbf().c_str(), "NOSUCH.DB"), TB_ERR_NOT_FOUND);
    EXPECT_FALSE(client_has_tables(kClient));
    ASSERT_EQ(OpenMBaseTable(kClient, mbf().c_str(), "B.DB"), 0);
    TableInfo *b = GetTableInfo(kClient, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->recordCount, 2);
    EXPECT_EQ(b->fileName, nullptr);
    EXPECT_EQ(b->openMode, TB_OPEN_UPDATE);
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
    // Tables without a file name are listed under their name.
    ASSERT_EQ(OpenMBaseTable(kClient, mbf().c_str(), "A"), 0);
    EXPECT_NE(GetTableInfo(kClient, "A"), nullptr);
    EXPECT_EQ(OpenMBaseTable(kClient, path("missing.MBF").c_str(), "A"), TB_ERR_NO_FILE);
}

TEST_F(BaseContainer, CreatedFromSeparateFiles) {
    std::string here = qrt_test::current_dir();
    ASSERT_TRUE(platform::set_current_directory(dir.c_str()));
    ASSERT_NO_FATAL_FAILURE(separate_file_base());
    write_file(mbf(), "the previous container");
    std::vector<char> text = buffer(path("FOLVANE"));
    EXPECT_NE(CreateMBase(kClient, text.data(), "NOBASE"), 0);
    EXPECT_EQ(read_file(mbf()), "the previous container");  // kept when the base cannot open
    ASSERT_EQ(CreateMBase(kClient, text.data(), "NEWBASE"), 0);
    ASSERT_TRUE(platform::set_current_directory(here.c_str()));
    EXPECT_EQ(std::string(text.data()), mbf());
    EXPECT_NE(GetTableInfo(kClient, "FOLVANE"), nullptr);  // the head stays, renamed
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
    AllClientDone();
    ASSERT_EQ(OpenMBase(kClient, mbf().c_str(), TB_OPEN_READ), 0);
    EXPECT_EQ(GetTableInfo(kClient, "A")->recordCount, 2);
}

// The container's head name already belongs to another table (a base of
// that name is open): renaming onto it would write that other base.
TEST_F(BaseContainer, CreateRefusesAHeadNameTakenByAnotherTable) {
    std::string here = qrt_test::current_dir();
    ASSERT_TRUE(platform::set_current_directory(dir.c_str()));
    ASSERT_NO_FATAL_FAILURE(separate_file_base());
    TableInfo *open_head = new_base("FOLVANE");
    write_file(mbf(), "the previous container");
    std::vector<char> text = buffer(path("FOLVANE"));
    EXPECT_EQ(CreateMBase(kClient, text.data(), "NEWBASE"), TB_ERR_OPEN_STATE);
    ASSERT_TRUE(platform::set_current_directory(here.c_str()));
    EXPECT_EQ(read_file(mbf()), "the previous container");
    EXPECT_EQ(GetTableInfo(kClient, "FOLVANE"), open_head);
    EXPECT_EQ(GetTableInfo(kClient, "NEWBASE"), nullptr);  // closed again, members too
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
}

TEST_F(BaseContainer, OpensABaseExtractedBesideIt) {
    sample_base();
    ASSERT_EQ(RenameTableFile(kClient, "FOLVANE", "HEAD.TB"), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    ASSERT_EQ(save("FOLVANE", "HEAD.TB"), 0);
    ASSERT_EQ(save("A", "A.DB"), 0);
    ASSERT_EQ(save("B", "B.DB"), 0);
    AllClientDone();
    std::vector<char> text = buffer(mbf());
    ASSERT_EQ(DoMBase(kClient, text.data(), TB_OPEN_UPDATE, 1), 0);
    EXPECT_NE(GetTableInfo(kClient, "FOLVANE"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "B")->recordCount, 2);
    EXPECT_EQ(stray_files({"FOLVANE.MBF"}), std::vector<std::string>{});  // extracted files gone
}

// After a container was opened and saved again, every entry names the
// container itself: there are no extracted files, and opening "them" must
// open the container and delete nothing.
TEST_F(BaseContainer, OpeningABaseNeverExtractedOpensTheContainerAndDeletesNothing) {
    sample_base();
    std::vector<char> text = buffer(mbf());
    ASSERT_EQ(SaveMBase(kClient, text.data()), 0);
    ASSERT_EQ(CloseMBase(kClient, text.data()), 0);
    ASSERT_EQ(OpenMBase(kClient, mbf().c_str(), TB_OPEN_UPDATE), 0);
    ASSERT_EQ(SaveMBase(kClient, text.data()), 0);
    ASSERT_EQ(CloseMBase(kClient, text.data()), 0);
    const std::string container = read_file(mbf());
    write_file(path("A.DB"), "a file of another program");
    EXPECT_EQ(DoMBase(kClient, text.data(), TB_OPEN_UPDATE, 1), 0);
    EXPECT_EQ(read_file(mbf()), container);
    EXPECT_EQ(read_file(path("A.DB")), "a file of another program");
    ASSERT_NE(GetTableInfo(kClient, "FOLVANE"), nullptr);
    ASSERT_NE(GetTableInfo(kClient, "B"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "B")->recordCount, 2);
    EXPECT_EQ(stray_files({"FOLVANE.MBF", "A.DB"}), std::vector<std::string>{});
}

// An extracted file that differs from its image in the container holds the
// only copy of what it holds: it is loaded and kept.
TEST_F(BaseContainer, AnExtractedFileChangedSinceIsKept) {
    sample_base();
    ASSERT_EQ(RenameTableFile(kClient, "FOLVANE", "HEAD.TB"), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    ASSERT_EQ(save("FOLVANE", "HEAD.TB"), 0);
    ASSERT_EQ(save("A", "A.DB"), 0);
    uint8_t record[22] = {9};
    ASSERT_EQ(TbAddRecord(GetTableInfo(kClient, "B"), record, 22, TB_ADD_LAST), 0);
    ASSERT_EQ(save("B", "B.DB"), 0);
    const std::string changed = read_file(path("B.DB"));
    AllClientDone();
    std::vector<char> text = buffer(mbf());
    ASSERT_EQ(DoMBase(kClient, text.data(), TB_OPEN_UPDATE, 1), 0);
    EXPECT_EQ(GetTableInfo(kClient, "B")->recordCount, 3);
    EXPECT_EQ(read_file(path("B.DB")), changed);
    EXPECT_EQ(stray_files({"FOLVANE.MBF", "B.DB"}), std::vector<std::string>{});
}

// The base's name already belongs to another open base: taking it over would
// leave two heads of one name and delete the other base's files.
TEST_F(BaseContainer, ExtractedBaseRefusesANameTakenByAnotherBase) {
    sample_base();
    ASSERT_EQ(RenameTableFile(kClient, "FOLVANE", "HEAD.TB"), 0);
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    ASSERT_EQ(RenameTable(kClient, "FOLVANE", "HEAD"), 0);
    ASSERT_EQ(save("HEAD", "HEAD.TB"), 0);
    ASSERT_EQ(save("A", "A.DB"), 0);
    ASSERT_EQ(save("B", "B.DB"), 0);
    AllClientDone();
    TableInfo *other = new_base("FOLVANE");
    add_member("FOLVANE", "C", "C.DB");
    write_file(path("C.DB"), "the other base's member");
    std::vector<char> text = buffer(mbf());
    EXPECT_EQ(DoMBase(kClient, text.data(), TB_OPEN_UPDATE, 1), TB_ERR_OPEN_STATE);
    EXPECT_EQ(read_file(path("C.DB")), "the other base's member");
    EXPECT_EQ(GetTableInfo(kClient, "FOLVANE"), other);
    EXPECT_EQ(GetTableInfo(kClient, "HEAD"), nullptr);
    EXPECT_EQ(GetTableInfo(kClient, "A"), nullptr);
}

TEST_F(BaseContainer, UpdateAndDelete) {
    sample_base();
    ASSERT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    std::vector<char> text = buffer(path("FOLVANE"));
    EXPECT_EQ(UpDateMBase(kClient, text.data(), path("NONE.TB").c_str()), 0);
    EXPECT_EQ(std::string(text.data()), mbf());
    write_file(path("NOTES.MBF"), "not a container");
    std::vector<char> notes = buffer(path("NOTES.MBF"));
    EXPECT_EQ(UpDateMBase(kClient, notes.data(), path("NONE.TB").c_str()), TB_ERR_NO_FILE);
    EXPECT_EQ(read_file(path("NOTES.MBF")), "not a container");  // nothing is lost
    EXPECT_NE(DeleteMBase(0, mbf().c_str()), 0);
    EXPECT_FALSE(platform::file_exists(mbf().c_str()));
    EXPECT_EQ(DeleteMBase(0, mbf().c_str()), 0);
}

TEST_F(BaseContainer, AFailedWriteKeepsThePreviousFile) {
    sample_base();
    write_file(mbf(), "the previous container");
    // Count the write calls of one container.
    static int writes;
    writes = 0;
    platform::observe_writes([](uint32_t) { ++writes; });
    {
        test_tree::TempTree elsewhere;
        ASSERT_EQ(MBFWriteAllInOne(kClient, (elsewhere.root_text() + "/FOLVANE.MBF").c_str()), 0);
    }
    platform::observe_writes(nullptr);
    ASSERT_GT(writes, 4);
    for (int k = 1; k <= writes; ++k) {
        SetBaseModified(kClient, mbf().c_str(), 1);
        platform::fail_write_after(k);
        EXPECT_EQ(MBFWriteAllInOne(kClient, mbf().c_str()), TB_ERR_DISK_FULL) << k;
        platform::fail_write_after(0);
        EXPECT_EQ(read_file(mbf()), "the previous container") << k;
        EXPECT_EQ(IsBaseModified(kClient, mbf().c_str()), 1) << k;  // still to be saved
    }
    EXPECT_EQ(stray_files({"FOLVANE.MBF"}), std::vector<std::string>{});
}

TEST_F(BaseContainer, AReadOnlyTargetIsLeftAlone) {
    sample_base();
    write_file(mbf(), "the previous container");
    fs::permissions(mbf(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_LT(MBFWriteAllInOne(kClient, mbf().c_str()), 0);
    fs::permissions(mbf(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_file(mbf()), "the previous container");
    EXPECT_EQ(stray_files({"FOLVANE.MBF"}), std::vector<std::string>{});
}

}  // namespace
