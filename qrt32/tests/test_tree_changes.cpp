// What a copy from one tree into another asks of the platform layer beyond
// a save: moves that never replace, directories, a copy's times and
// attributes, a replacement that keeps the old file, a lock held by a file.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using qrt_test::read_file;
using qrt_test::write_file;

namespace fs = std::filesystem;

namespace {

const bool kPosix = platform::path_separator() == '/';

class TreeChanges : public ::testing::Test {
protected:
    std::string path(const std::string &relative) const { return (fs::path(dir) / relative).string(); }
    std::vector<std::string> names() const { return qrt_test::sorted_names(dir); }
    // A file or a directory with a marker file in it.
    void make(const std::string &name, bool directory, const std::string &bytes) {
        if (directory) {
            fs::create_directory(path(name));
            write_file(path(name + "/inside"), bytes);
        } else {
            write_file(path(name), bytes);
        }
    }
    std::string content(const std::string &name, bool directory) const {
        return read_file(path(directory ? name + "/inside" : name));
    }
    // A copy written the way a sync writes it, its times and rights those
    // of `source`.
    int32_t copy(const std::string &source, const std::string &target, const std::string &bytes,
                 int64_t write_time, const char *backup = nullptr) {
        platform::ReplacingFile file;
        file.keep_times(write_time - 60, write_time);
        const int32_t opened = file.open(path(target).c_str());
        if (opened != 0) return opened;
        file.take_attributes_of(path(source).c_str());
        if (!file.write(bytes.data(), static_cast<uint32_t>(bytes.size()))) return -1;
        return backup ? file.commit_keeping_old(path(backup).c_str()) : file.commit();
    }

    test_tree::TempTree tree;
    std::string dir = tree.root_text();
};

using Names = std::vector<std::string>;

// A move onto anything that is there is refused, and both stay as they
// were, also where the file system does not know the system's flag for it.
TEST_F(TreeChanges, AMoveNeverReplacesAnything) {
    struct Case {
        bool from_directory, to_directory;
    };
    for (bool flag_refused : {false, true}) {
        platform::refuse_no_replace_moves(flag_refused);
        for (const Case &row : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
            SCOPED_TRACE(std::to_string(flag_refused) + std::to_string(row.from_directory) +
                         std::to_string(row.to_directory));
            make("from", row.from_directory, "mover");
            make("to", row.to_directory, "kept");
            EXPECT_EQ(platform::move_path(path("from").c_str(), path("to").c_str()), -80);
            EXPECT_EQ(content("from", row.from_directory), "mover");
            EXPECT_EQ(content("to", row.to_directory), "kept");
            fs::remove_all(path("from"));
            fs::remove_all(path("to"));
        }
        // Where nothing is, a file and a whole directory move.
        make("file", false, "f");
        make("tree", true, "t");
        ASSERT_EQ(platform::move_path(path("file").c_str(), path("file2").c_str()), 0);
        ASSERT_EQ(platform::move_path(path("tree").c_str(), path("tree2").c_str()), 0);
        EXPECT_EQ(names(), (Names{"file2", "tree2"}));
        EXPECT_EQ(read_file(path("file2")), "f");
        EXPECT_EQ(content("tree2", true), "t");
        EXPECT_EQ(platform::move_path(path("missing").c_str(), path("any").c_str()), -2);
        fs::remove_all(path("file2"));
        fs::remove_all(path("tree2"));
    }
    platform::refuse_no_replace_moves(false);
}

// A name that differs only in case is one rename, on file systems that
// ignore case as on those that do not: the file keeps its bytes and takes
// the new name's case.
TEST_F(TreeChanges, ACaseOnlyRenameTakesTheNewCase) {
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory);
        make("Foo.TXT", directory, "bytes");
        ASSERT_EQ(platform::move_path(path("Foo.TXT").c_str(), path("foo.txt").c_str()), 0);
        EXPECT_EQ(names(), Names{"foo.txt"});
        EXPECT_EQ(content("foo.txt", directory), "bytes");
        fs::remove_all(path("foo.txt"));
    }
}

TEST_F(TreeChanges, DirectoriesAreMadeRemovedAndFlushed) {
    ASSERT_EQ(platform::make_directory(path("d").c_str()), 0);
    EXPECT_EQ(platform::make_directory(path("d").c_str()), -80);
    write_file(path("file"), "x");
    EXPECT_EQ(platform::make_directory(path("file").c_str()), -80);
    EXPECT_EQ(platform::make_directory(path("none/d").c_str()), -3);
    write_file(path("d/inside"), "x");
    EXPECT_EQ(platform::remove_directory(path("d").c_str()), -145);
    EXPECT_EQ(platform::flush_directory(path("d").c_str()), 0);
    fs::remove(path("d/inside"));
    EXPECT_EQ(platform::remove_directory(path("d").c_str()), 0);
    EXPECT_EQ(names(), Names{"file"});
    EXPECT_EQ(platform::flush_volume(dir.c_str()), kPosix);
}

// A copy's target shows the source's time and rights, never the copy's
// moment or the rights of the file it replaced; a read-only source gives a
// read-only copy, which still takes the target's place.
TEST_F(TreeChanges, ACopyTakesTheTimesAndRightsOfItsSource) {
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms private_rights = fs::perms::owner_read | fs::perms::owner_write;
    const int64_t when = 1262304000;  // 2010-01-01
    for (fs::perms rights : {read_only, private_rights}) {
        for (bool replaces : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(rights)) + (replaces ? " replacing" : " new"));
            write_file(path("source"), "new bytes");
            fs::permissions(path("source"), rights);
            if (replaces) write_file(path("target"), "old");
            ASSERT_EQ(copy("source", "target", "new bytes", when), 0);
            EXPECT_EQ(read_file(path("target")), "new bytes");
            const platform::PathStatus status = platform::path_status(path("target").c_str());
            EXPECT_EQ(status.modified, when);
            const fs::perms taken = fs::status(path("target")).permissions();
            if (kPosix) {
                EXPECT_EQ(taken, rights);
            }
            EXPECT_EQ((taken & fs::perms::owner_write) == fs::perms::none, rights == read_only);
            for (const char *name : {"source", "target"}) {
                fs::permissions(path(name), fs::perms::owner_all);
                fs::remove(path(name));
            }
        }
    }
    EXPECT_TRUE(names().empty());
}

// The replaced file stays whole at the backup path, the new one is at the
// target; with no file to replace there is nothing to keep.
TEST_F(TreeChanges, AReplacementThatKeepsTheOldFile) {
    write_file(path("source"), "new");
    write_file(path("target"), "old");
    fs::create_directory(path("backup"));
    ASSERT_EQ(copy("source", "target", "new", 1262304000, "backup/target"), 0);
    EXPECT_EQ(read_file(path("target")), "new");
    EXPECT_EQ(read_file(path("backup/target")), "old");
    ASSERT_EQ(copy("source", "fresh", "new", 1262304000, "backup/fresh"), 0);
    EXPECT_EQ(read_file(path("fresh")), "new");
    EXPECT_FALSE(fs::exists(path("backup/fresh")));
    EXPECT_EQ(names(), (Names{"backup", "fresh", "source", "target"}));
}

// A batch of copies leaves the flushes to its caller, who makes them once
// for all: the copy itself then only renames.
std::vector<platform::SaveStep> steps_seen;
bool note_step(platform::SaveStep step) {
    steps_seen.push_back(step);
    return false;
}

TEST_F(TreeChanges, DeferredFlushesAreLeftToTheCaller) {
    using platform::SaveStep;
    platform::observe_save_steps(note_step);
    platform::ReplacingFile file;
    file.defer_file_flush(true);
    file.defer_directory_flush(true);
    ASSERT_EQ(file.open(path("target").c_str()), 0);
    ASSERT_TRUE(file.write("new", 3));
    EXPECT_EQ(file.commit(), 0);
    platform::observe_save_steps(nullptr);
    EXPECT_EQ(steps_seen, std::vector<SaveStep>{SaveStep::Replaced});
    EXPECT_EQ(read_file(path("target")), "new");
}

// What every save does first, asked for alone: the debris of a writer that
// is gone goes, a writer's temporary at work and names that only look like
// ours stay.
TEST_F(TreeChanges, StaleTemporariesAreRemovedOnRequest) {
    write_file(path("target"), "old");
    for (const char *name : {"target.~1f-0", "target.~abc-12"}) write_file(path(name), "debris");
    for (const char *name : {"target.~backup", "other.~1f-0"}) write_file(path(name), "kept");
    platform::use_named_temporaries(true);
    platform::ReplacingFile writer;
    ASSERT_EQ(writer.open(path("target").c_str()), 0);
    platform::use_named_temporaries(false);
    write_file(path("target.~2-0"), "debris");
    platform::remove_stale_temporaries(path("target").c_str());
    EXPECT_EQ(names().size(), 4u);  // the writer's, the two look-alikes and the target
    writer.discard();
    EXPECT_EQ(names(), (Names{"other.~1f-0", "target", "target.~backup"}));
}

// One sweep for many targets of a directory takes each one's debris, a
// name cut at the length limit's too, and leaves a writer's temporary at
// work, look-alikes and the debris of files it was not given.
TEST_F(TreeChanges, OneSweepRemovesTheStaleTemporariesOfManyTargets) {
    const uint32_t longest = platform::longest_name(dir.c_str());
    const std::string long_name = std::string(longest - 2, 'n') + ".x";  // its temporaries are cut
    const std::string cut_debris = std::string(longest - 6, 'n') + ".~1f-0";
    std::vector<std::string> debris = {"a.~1f-0", "b.txt.~abc-12"};
    // The Windows layer's calls take no full path beyond MAX_PATH: a name at
    // the limit in a temporary directory is past it there.
    if (kPosix) debris.push_back(cut_debris);
    for (const std::string &name : debris) write_file(path(name), "debris");
    for (const char *name : {"a.~backup", "other.~1f-0", "a.txt.~1f-0", "a"}) write_file(path(name), "kept");
    platform::use_named_temporaries(true);
    platform::ReplacingFile writer;
    writer.skip_stale_sweep(true);  // b.txt's debris is left to the sweep
    ASSERT_EQ(writer.open(path("b.txt").c_str()), 0);
    platform::use_named_temporaries(false);
    ASSERT_EQ(names().size(), debris.size() + 5);
    const Names before = names();
    platform::remove_stale_temporaries_in(dir.c_str(), {"a", "b.txt", long_name});
    EXPECT_EQ(names().size(), before.size() - debris.size());
    writer.discard();
    EXPECT_EQ(names(), (Names{"a", "a.txt.~1f-0", "a.~backup", "other.~1f-0"}));
}

// While one holder has the lock, another is refused; a holder that dies
// leaves a file that stops nobody; a release removes the file.
TEST_F(TreeChanges, ALockIsHeldByOneHolderAtATime) {
    dir = test_tree::fresh_directory("tarvik-tree-changes/lock");
    ASSERT_FALSE(dir.empty());
    const std::string lock = path(".lock");
    EXPECT_EXIT(
        {
            platform::HeldLock held;
            if (held.acquire(lock.c_str(), "killed") != 0) std::exit(1);
            const int32_t other = platform::file_open(path("after").c_str(), platform::OpenMode::Create);
            platform::kill_at_write(1);
            platform::file_write(other, "x", 1);
            std::exit(2);
        },
        [](int status) { return status == 9; }, "");
    // POSIX: the killed holder's file stays, to stop nobody; Windows deletes
    // it with the last handle.
    if (kPosix) {
        ASSERT_TRUE(fs::exists(lock));
    }
    platform::HeldLock first, second;
    ASSERT_EQ(first.acquire(lock.c_str(), "first"), 0);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(second.acquire(lock.c_str(), "second"), -32);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_FALSE(fs::exists(lock));
    ASSERT_EQ(second.acquire(lock.c_str(), "second"), 0);
    EXPECT_EQ(first.acquire(lock.c_str(), "first"), -32);
    second.release();
    EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
