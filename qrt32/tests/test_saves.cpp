// How a save replaces its file: killed saves, debris of earlier ones, the
// replaced file's mode, saves through a link, and the causes of failures.
// Every save of the engine goes the same way; table files stand for all.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using qrt_test::define;
using qrt_test::read_file;
using qrt_test::write_file;

namespace fs = std::filesystem;

namespace {

constexpr int32_t kClient = 7;

class Saves : public qrt_test::EngineTest {
protected:
    void TearDown() override {
        platform::fail_write_after(0);
        platform::use_named_temporaries(false);
        platform::observe_save_steps(nullptr);
        EngineTest::TearDown();
    }
    std::string path(const std::string &name) const { return (fs::path(dir) / name).string(); }
    // A table of `count` records: the same bytes every time it is made.
    void table(int count) {
        ASSERT_EQ(define(kClient, "T", {"Number", "Label"}, {"WORD", "CSTRING20"}), 0);
        ASSERT_EQ(OpenTable(kClient, "T", TB_OPEN_NEW), 0);
        for (int i = 1; i <= count; ++i) add(i);
    }
    void add(int i) {
        uint8_t record[22] = {0};
        record[0] = static_cast<uint8_t>(i);
        std::snprintf(reinterpret_cast<char *>(record + 2), 20, "label %d", i);
        ASSERT_EQ(TbAddRecord(GetTableInfo(kClient, "T"), record, 22, TB_ADD_LAST), 0);
    }
    int32_t save(const std::string &file) {
        std::vector<char> buffer(file.begin(), file.end());
        buffer.push_back('\0');
        return SaveTable(kClient, "T", buffer.data());
    }
    std::vector<std::string> names() const { return qrt_test::sorted_names(dir); }
    using Names = std::vector<std::string>;

    test_tree::TempTree tree;
    std::string dir = tree.root_text();
};

// A killed process is a child ended at a write of its save, the way a kill
// ends it.  On Windows the child runs the test again from its start, so the
// directory is one of a fixed name and everything before the kill is made
// the same way each time.  POSIX saves write unnamed temporaries, so a
// killed one leaves nothing at all; Windows has none, and its named
// temporaries are for the next save to remove.
class KilledSave : public Saves {
protected:
    // Each test's own directory (`place`): ctest runs them side by side.
    void killed_save(bool named, const std::string &name = "list.db", const char *place = nullptr) {
        dir = test_tree::fresh_directory(place ? place : named ? "tarvik-saves/killed-named" : "tarvik-saves/killed");
        ASSERT_FALSE(dir.empty());
        if (!platform::path_fits(path(name))) GTEST_SKIP() << "the path is too long for this system's calls";
        table(20);
        ASSERT_EQ(save(path(name)), 0);
        before = read_file(path(name));
        add(21);
        // The header's first write is through; the kill comes in the middle.
        EXPECT_EXIT(
            {
                platform::use_named_temporaries(named);
                platform::kill_at_write(2);
                save(path(name));
                std::exit(0);
            },
            [](int status) { return status == 9; }, "");
        EXPECT_EQ(read_file(path(name)), before);
    }
    std::string before;
};

TEST_F(KilledSave, LeavesThePreviousFileAndNothingElse) {
    killed_save(false);
    const bool unnamed = platform::path_separator() == '/';
    if (unnamed) {
        EXPECT_EQ(names(), Names{"list.db"});
    }
    ASSERT_EQ(save(path("list.db")), 0);
    EXPECT_EQ(names(), Names{"list.db"});
}

TEST_F(KilledSave, WithANamedTemporaryLeavesDebrisTheNextSaveRemoves) {
    killed_save(true);
    EXPECT_EQ(names().size(), 2u);  // list.db and the killed writer's temporary
    platform::use_named_temporaries(true);
    ASSERT_EQ(save(path("list.db")), 0);
    EXPECT_EQ(names(), Names{"list.db"});
    EXPECT_NE(read_file(path("list.db")), before);
}

// A temporary's name never outgrows the file system's limit, and the next
// save still knows a cut one for its own.
TEST_F(KilledSave, ATargetWhoseNameIsAtTheLimitStillSavesAndSweeps) {
    const std::string name = std::string(platform::longest_name(dir.c_str()) - 3, 'n') + ".db";
    killed_save(true, name, "tarvik-saves/killed-long-name");
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_EQ(names().size(), 2u);
    for (const std::string &entry : names()) EXPECT_LE(entry.size(), name.size());
    platform::use_named_temporaries(true);
    ASSERT_EQ(save(path(name)), 0);
    EXPECT_EQ(names(), Names{name});
    EXPECT_NE(read_file(path(name)), before);
}

TEST_F(Saves, OnlyOurTemporariesWhoseWriterIsGoneAreRemoved) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named);
        platform::use_named_temporaries(named);
        table(3);
        ASSERT_EQ(save(path("list.db")), 0);
        // Debris of writers that are gone, and names that only look like it.
        for (const char *name : {"list.db.~1f-0", "list.db.~abc-12"}) write_file(path(name), "debris");
        for (const char *name : {"list.db.~00", "list.db.~backup", "list.db.~1g-0", "other.db.~1f-0"})
            write_file(path(name), "kept");
        fs::create_directory(path("list.db.~2-0"));  // a directory of that name is no temporary
        ASSERT_EQ(save(path("list.db")), 0);
        fs::remove(path("list.db.~2-0"));
        EXPECT_EQ(names(), (Names{"list.db", "list.db.~00", "list.db.~1g-0", "list.db.~backup", "other.db.~1f-0"}));
        // A temporary whose writer is still at work stays.
        platform::use_named_temporaries(true);
        platform::ReplacingFile writer;
        ASSERT_EQ(writer.open(path("list.db").c_str()), 0);
        ASSERT_EQ(names().size(), 6u);
        ASSERT_EQ(save(path("list.db")), 0);
        EXPECT_EQ(names().size(), 6u);
        writer.discard();
        EXPECT_EQ(names().size(), 5u);
        for (const std::string &name : names()) fs::remove(path(name));
        CloseTable(kClient, "T");
    }
}

// The names of the temporaries have no fixed number: the hundred an older
// writer could use, all taken, stop nothing.
TEST_F(Saves, NamesTakenByOthersStopNoSave) {
    table(3);
    platform::use_named_temporaries(true);
    char name[32];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(name, sizeof name, "list.db.~%02d", i);
        write_file(path(name), "taken");
    }
    EXPECT_EQ(save(path("list.db")), 0);
    EXPECT_EQ(names().size(), 101u);
}

TEST_F(Saves, TheReplacementKeepsTheModeOfTheFileItReplaces) {
    table(3);
    ASSERT_EQ(save(path("private.db")), 0);
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path("private.db"), mine);
    if (fs::status(path("private.db")).permissions() != mine) GTEST_SKIP() << "no such mode here";
    add(4);
    ASSERT_EQ(save(path("private.db")), 0);
    EXPECT_EQ(fs::status(path("private.db")).permissions(), mine);
    // A new file gets the mode any new file of the process gets.
    std::ofstream(path("plain.txt")) << "x";
    ASSERT_EQ(save(path("new.db")), 0);
    EXPECT_EQ(fs::status(path("new.db")).permissions(), fs::status(path("plain.txt")).permissions());
}

TEST_F(Saves, ASaveThroughALinkReplacesTheFileItNames) {
    table(3);
    ASSERT_EQ(save(path("real.db")), 0);
    const std::string before = read_file(path("real.db"));
    std::error_code failed;
    fs::create_directory(path("sub"));
    fs::create_symlink("../real.db", path("sub/link.db"), failed);
    if (failed) GTEST_SKIP() << "no symbolic links here";
    fs::create_symlink("link.db", path("sub/chain.db"), failed);
    fs::create_symlink("not-yet.db", path("dangling.db"), failed);
    add(4);
    ASSERT_EQ(save(path("sub/chain.db")), 0);
    EXPECT_TRUE(fs::is_symlink(path("sub/chain.db")));
    EXPECT_TRUE(fs::is_symlink(path("sub/link.db")));
    EXPECT_NE(read_file(path("real.db")), before);
    EXPECT_EQ(read_file(path("sub/chain.db")), read_file(path("real.db")));
    // A link to a file not there yet makes that file.
    ASSERT_EQ(save(path("dangling.db")), 0);
    EXPECT_TRUE(fs::is_symlink(path("dangling.db")));
    EXPECT_EQ(fs::file_size(path("not-yet.db")), fs::file_size(path("real.db")));
    EXPECT_EQ(names(), (Names{"dangling.db", "not-yet.db", "real.db", "sub"}));
}

// The system's own cause, in its numbering, never another one.
TEST_F(Saves, AFailureAnswersTheCauseTheSystemGives) {
    table(3);
    EXPECT_EQ(save(path("no-such-directory/list.db")), -3);
    fs::create_directory(path("a-directory.db"));
    EXPECT_EQ(save(path("a-directory.db")), -5);
    ASSERT_EQ(save(path("list.db")), 0);
    fs::permissions(path("list.db"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(save(path("list.db")), -5);
    fs::permissions(path("list.db"), fs::perms::owner_all);
    platform::fail_write_after(2);
    EXPECT_EQ(save(path("list.db")), TB_ERR_DISK_FULL);  // the engine's own code for the system's 112
    EXPECT_EQ(names(), (Names{"a-directory.db", "list.db"}));
}

// Every save is on the disk before it takes the target's name, and its new
// name is on the disk before it answers; a flush that fails (a write the
// system could only report then) fails the save and keeps the old file.
std::vector<platform::SaveStep> steps_seen;
bool fail_flush = false;
bool note_step(platform::SaveStep step) {
    steps_seen.push_back(step);
    return fail_flush && step == platform::SaveStep::FileFlushed;
}

TEST_F(Saves, EverySaveReachesTheDiskBeforeItsRename) {
    using platform::SaveStep;
    const bool posix = platform::path_separator() == '/';
    const std::vector<SaveStep> expected =
        posix ? std::vector<SaveStep>{SaveStep::FileFlushed, SaveStep::Replaced, SaveStep::DirectoryFlushed}
              : std::vector<SaveStep>{SaveStep::FileFlushed, SaveStep::Replaced};
    table(3);
    platform::observe_save_steps(note_step);
    for (bool named : {false, true}) {
        SCOPED_TRACE(named);
        platform::use_named_temporaries(named);
        steps_seen.clear();
        ASSERT_EQ(save(path("list.db")), 0);
        EXPECT_EQ(steps_seen, expected);
    }
    const std::string before = read_file(path("list.db"));
    add(4);
    fail_flush = true;
    steps_seen.clear();
    EXPECT_EQ(save(path("list.db")), posix ? -31 : -1117);  // EIO; ERROR_IO_DEVICE
    fail_flush = false;
    platform::observe_save_steps(nullptr);
    EXPECT_EQ(steps_seen, std::vector<SaveStep>{SaveStep::FileFlushed});
    EXPECT_EQ(read_file(path("list.db")), before);
    EXPECT_EQ(names(), Names{"list.db"});
}

// A link that leads back to itself is no device error: the system's
// "cannot resolve the name" (1921), whichever link of the loop is named.
TEST_F(Saves, ALinkLoopAnswersItsOwnCause) {
    table(3);
    std::error_code failed;
    fs::create_symlink("loop.db", path("loop.db"), failed);
    if (failed) GTEST_SKIP() << "no symbolic links here";
    fs::create_symlink("ring-b.db", path("ring-a.db"), failed);
    fs::create_symlink("ring-a.db", path("ring-b.db"), failed);
    EXPECT_EQ(save(path("loop.db")), -1921);
    EXPECT_EQ(save(path("ring-a.db")), -1921);
    EXPECT_EQ(names(), (Names{"loop.db", "ring-a.db", "ring-b.db"}));
}

}  // namespace
