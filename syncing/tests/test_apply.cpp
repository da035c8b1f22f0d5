/*
 * Runs plans of file actions against a scratch master and slave, then compares the disk, the
 * outcome of each action and the report with what the case expects. An action takes its planned
 * state from the disk at the moment it is added, so a case that wants a mismatch changes the files
 * after adding it. The fixture's apply() runs the plan and stores results by action index, which
 * outcome() and cause() then read. Faults come from hooks on copied blocks and on writes that
 * outlive a single call, so each has to be taken off before a later run. The plain TEST cases need
 * no tree and check names, times and the journal's coding directly.
 */
#include "apply_fixture.h"
#include "platform/test_seams.h"
#include "syncing/apply_parts.h"
#include "syncing/apply_seams.h"

#include <algorithm>
#include <cstring>
#include <thread>

using apply_test::ApplyTest;
using apply_test::kNew;
using apply_test::kOld;
using syncing::ActionKind;
using syncing::Outcome;
namespace fs = std::filesystem;

TEST(OwnNames, AreTheThreeOfTheSlavesRoot) {
    EXPECT_TRUE(syncing::is_own_name(".tarvik-backup"));
    EXPECT_TRUE(syncing::is_own_name(".tarvik-journal"));
    // Without its leading dot the name is not one of the run's own.
    EXPECT_FALSE(syncing::is_own_name("tarvik-backup"));
}

TEST_F(ApplyTest, CarriesOutEveryKindAndKeepsWhatItReplacesOrDeletes) {
    // The folder comes before the copy into it, in the order the plan is carried out; "sub" needs
    // no such action because the old b.txt already made it.
    add(ActionKind::Mkdir, "new");
    copy_of("new/a.txt", "fresh");
    copy_of("sub/b.txt", "new b", "old b");
    put(slave, "gone.txt", "deleted bytes", kOld);
    add(ActionKind::Delete, "gone.txt");
    ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
    for (size_t i = 0; i < plan.actions.size(); ++i) EXPECT_EQ(outcome(i), Outcome::Done) << i << " " << cause(i);
    EXPECT_EQ(report.done, 4u);
    EXPECT_EQ(report.not_done, 0u);
    // Copied content alone counts: "fresh" and "new b" are 5 bytes each, and the folder and the
    // deletion add nothing.
    EXPECT_EQ(report.bytes_done, 10u);
    EXPECT_EQ(slave_bytes("new/a.txt"), "fresh");
    EXPECT_EQ(slave_bytes("sub/b.txt"), "new b");
    // The copy carries its source's time, not the time of the run; later comparisons of the two
    // sides depend on it.
    EXPECT_EQ(platform::path_status(native(slave, "new/a.txt").c_str()).modified, kNew);
    // new/a.txt replaced nothing, so it has no entry here. The others keep their path relative to
    // the slave.
    EXPECT_EQ(backups(), (std::map<std::string, std::string>{{"gone.txt", "deleted bytes"}, {"sub/b.txt", "old b"}}));
    // Nothing of the run's own is left but the backups.
    EXPECT_EQ(slave_names(), (std::vector<std::string>{".tarvik-backup", "new", "new/a.txt", "sub", "sub/b.txt"}));
}

TEST_F(ApplyTest, WithoutBackupNothingIsKept) {
    plan.options.backup = false;
    copy_of("b.txt", "new b", "old b");
    put(slave, "gone.txt", "deleted bytes", kOld);
    add(ActionKind::Delete, "gone.txt");
    ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
    EXPECT_EQ(report.done, 2u);
    // An empty folder name also makes backups() return nothing, so this and the listing below are
    // what show that no backup was made.
    EXPECT_EQ(report.backup_folder, "");
    EXPECT_EQ(slave_names(), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(slave_bytes("b.txt"), "new b");
}

TEST_F(ApplyTest, ACaseOnlyDifferenceIsOneRename) {
    put(slave, "Foo.txt", "same", kOld);
    // Built by hand because add() has no old name to fill in and would take the target's state
    // from the new path instead of the one being renamed.
    syncing::Action rename;
    rename.kind = ActionKind::Case;
    rename.from = "Foo.txt";
    rename.path = "foo.txt";
    rename.target = state_of(native(slave, "Foo.txt"));
    plan.actions.push_back(rename);
    ASSERT_EQ(apply(), syncing::kApplied);
    EXPECT_EQ(outcome(0), Outcome::Done) << cause(0);
    EXPECT_EQ(slave_names(), std::vector<std::string>{"foo.txt"});
    ASSERT_EQ(apply(), syncing::kApplied);  // resumed: already renamed
    // The results were cleared by the second apply(), so this is its own answer: the old name is
    // gone and the new one is in place, which counts as finished rather than as a changed target.
    EXPECT_EQ(outcome(0), Outcome::AlreadyEqual) << cause(0);
}

namespace {

// Makes a source grow while it is copied, or the copy differ from what was read.
void meddle(const std::string &source, uint8_t *bytes, uint32_t count) {
    // Appending makes the source longer than its planned 3 bytes after the check before the copy
    // has passed, so just a check during or after the copy can notice.
    if (source.find("grows") != std::string::npos) std::ofstream(source, std::ios::app) << "more";
    // Flips one bit of what is about to be written: the "n" of "new" becomes "N". Size and time
    // stay right, so the content has to be compared to find it. An empty block has no first byte
    // to change.
    if (source.find("bad") != std::string::npos && count > 0) bytes[0] ^= 0x20;
}

// Removes the hook on leaving the test, also when an ASSERT returns early; otherwise the next
// test's copies would still pass through it.
struct MeddlingOff {
    ~MeddlingOff() { syncing::observe_copied_blocks(nullptr); }
};

}  // namespace

// Each action checked against its planned state right before it runs, and
// each copy during and after: one plan, one action per case.
TEST_F(ApplyTest, AnActionWhoseFilesChangedIsLeftAlone) {
    struct Case {
        const char *name;
        const char *old_bytes;  // null: a COPY
        // Runs once the whole plan is made; null where the files stay as planned or the hook does
        // the meddling.
        void (*after_plan)(ApplyTest &test, const std::string &name);
        Outcome outcome;
        const char *slave_after;  // the slave's bytes after the apply
    };
    // Each mismatch differs in one respect where it can. "longer new" has the planned time but 10
    // bytes instead of 3; source_time.txt keeps its 3 bytes and moves 10 s. already.txt holds the
    // new bytes with a time 1 s off, which is inside the 2 s allowed, so it needs no copy.
    static const Case cases[] = {
        {"source_size.txt", "old", [](ApplyTest &t, const std::string &n) { t.put(t.master, n, "longer new", kNew); },
         Outcome::Changed, "old"},
        {"source_time.txt", nullptr,
         [](ApplyTest &t, const std::string &n) { t.put(t.master, n, "new", kNew + 10); }, Outcome::Changed, "<none>"},
        {"target_changed.txt", "old", [](ApplyTest &t, const std::string &n) { t.put(t.slave, n, "theirs", kOld); },
         Outcome::Changed, "theirs"},
        {"target_appeared.txt", nullptr,
         [](ApplyTest &t, const std::string &n) { t.put(t.slave, n, "theirs", kOld); }, Outcome::Changed, "theirs"},
        {"already.txt", "old", [](ApplyTest &t, const std::string &n) { t.put(t.slave, n, "new", kNew + 1); },
         Outcome::AlreadyEqual, "new"},
        {"read_only.txt", "old",
         [](ApplyTest &t, const std::string &n) {
             // Size and time remain as planned, so the action passes its check and fails at the
             // replacement, not as a changed target.
             fs::permissions(t.native(t.slave, n), fs::perms::owner_write | fs::perms::group_write |
                                                       fs::perms::others_write, fs::perm_options::remove);
         },
         Outcome::Failed, "old"},
        {"grows.txt", "old", nullptr, Outcome::Changed, "old"},
        {"bad.txt", nullptr, nullptr, Outcome::Failed, "<none>"},
        {"fine.txt", "old", nullptr, Outcome::Done, "new"},
    };
    // Without this the altered bytes of bad.txt would have the right length and nothing to give
    // them away.
    plan.options.verify_crc = true;
    // All actions are added before any file is touched again, so every planned state is the one
    // from before the changes. One action per case also keeps the two indexes the same.
    for (const Case &c : cases) copy_of(c.name, "new", c.old_bytes);
    for (const Case &c : cases)
        if (c.after_plan) c.after_plan(*this, c.name);
    MeddlingOff off;
    syncing::observe_copied_blocks(meddle);
    ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
    std::vector<std::string> left;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(outcome(i), cases[i].outcome) << cases[i].name << ": " << cause(i);
        EXPECT_EQ(slave_bytes(cases[i].name), cases[i].slave_after) << cases[i].name;
        // source_time.txt and bad.txt never reach the slave, so they are not expected in its
        // listing.
        if (std::strcmp(cases[i].slave_after, "<none>") != 0) left.push_back(cases[i].name);
    }
    left.push_back(".tarvik-backup");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(slave_names(), left);  // no temporary stays beside any target
    // Five changed and two failed. The file that was already equal is not counted as undone, nor
    // is the finished one.
    EXPECT_EQ(report.not_done, 7u);
    // Gives the write permission back so that the scratch tree can be removed where read-only
    // files resist deletion.
    fs::permissions(native(slave, "read_only.txt"), fs::perms::owner_write, fs::perm_options::add);
}

// A copy's time counts as its source's within the plan's window, and never
// less than the 2 s in which FAT keeps times.
TEST(CopyCheck, TimeWithinThePlansWindowAndFatsTwoSeconds) {
    struct Case {
        uint32_t window;
        bool ignore_dst;
        // Seconds from the source's time to the copy's, negative when the copy is older.
        int64_t apart;
        bool equal;
    } cases[] = {
        {0, false, 0, true}, {0, false, 2, true}, {0, false, -2, true}, {0, false, 3, false},
        {5, false, 5, true}, {5, false, 6, false}, {0, true, 3601, true}, {0, false, 3600, false},
    };
    for (const Case &c : cases) {
        compare::TimeTolerance planned;
        planned.window = c.window;
        planned.ignore_dst = c.ignore_dst;
        // With a window of 0 the floor of 2 s applies, so 2 passes and 3 does not; a window of 5
        // replaces it. 3601 is an hour plus 1 s: ignore_dst forgives the hour and the rest fits in
        // the 2 s.
        EXPECT_EQ(syncing::within_window(kNew + c.apart, kNew, syncing::copy_window(planned)), c.equal)
            << c.window << " " << c.ignore_dst << " " << c.apart;
    }
}

// Five files are written one after another; twenty by a few threads at
// once, so that the file whose write fails is any of them: in both, the
// run stops at the first such file in the plan's order.
TEST_F(ApplyTest, AFullDiskStopsAtTheFileAndTheNextRunFinishes) {
    for (const int files : {5, 20}) {
        SCOPED_TRACE(files);
        // Also clears the backups and journal of the round before; copy_of() makes the slave
        // folder again.
        fs::remove_all(slave);
        plan.actions.clear();
        std::vector<std::string> names = {".tarvik-backup", ".tarvik-journal"};
        for (int i = 0; i < files; ++i) {
            // Starting at 100 gives all names the same width, so the list stays sorted without a
            // sort and can be compared with slave_names() as it is.
            names.push_back("f" + std::to_string(100 + i));
            copy_of(names.back(), "new " + std::to_string(i), "old");
        }
        // The write that follows the read of f101 finds the disk full (the
        // writes before it differ between systems: the lock's note, the journal).
        syncing::observe_copied_blocks([](const std::string &source, uint8_t *, uint32_t) {
            if (source.find("f101") != std::string::npos) platform::fail_write_after(1);
        });
        ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
        syncing::observe_copied_blocks(nullptr);
        // Disarms the failure, which might otherwise still be pending and hit the second run.
        platform::fail_write_after(0);
        EXPECT_TRUE(report.disk_full);
        // Searched for, not assumed: written in turn, the five files stop at index 1, but among
        // threads another file's write may be the one that fails.
        size_t full = 0;
        while (full < plan.actions.size() && outcome(full) == Outcome::Done) ++full;
        ASSERT_LT(full, plan.actions.size());
        EXPECT_EQ(outcome(full), Outcome::Failed) << cause(full);
        // System errors are stored negated.
        EXPECT_EQ(results[full].code, -platform::kDiskFullError);
        for (size_t i = full + 1; i < plan.actions.size(); ++i) {
            EXPECT_EQ(outcome(i), Outcome::NotDone) << i;
            EXPECT_EQ(cause(i), "not done: the disk is full") << i;
        }
        EXPECT_EQ(report.done, full);
        // Covers the failed file and those after it, including any whose new content a thread had
        // already written to a temporary.
        for (size_t i = full; i < plan.actions.size(); ++i) EXPECT_EQ(slave_bytes(plan.actions[i].path), "old") << i;
        EXPECT_EQ(slave_names(), names);  // no temporary stays

        ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
        // The files finished by the first run count as done here too, so the total is the whole
        // plan and not just the remainder.
        EXPECT_EQ(report.done, plan.actions.size());
        for (size_t i = 0; i < plan.actions.size(); ++i) EXPECT_EQ(slave_bytes(plan.actions[i].path), "new " + std::to_string(i));
        // Drops the journal, the second name: a run that finishes removes it, while the backups
        // stay.
        names.erase(names.begin() + 1);
        EXPECT_EQ(slave_names(), names);
    }
}

namespace {

// Atomic because several threads copy and write at once. A baseline of -1 means that no block has
// been read yet.
std::atomic<int> writes_seen{0}, writes_before{-1};

// Holds the first file's copy until every other file of the batch is
// written (the writes before the first copy's, the lock's and the
// journal's, left out), then makes its own write find the disk full.
void first_file_last(const std::string &source, uint8_t *, uint32_t) {
    int unset = -1;
    // Succeeds for the first block read by any thread, before any copy has written; later calls
    // find the baseline set and change nothing but their local variable.
    writes_before.compare_exchange_strong(unset, writes_seen.load());
    if (source.find("f100") == std::string::npos) return;
    // 19 is the batch of 20 without this file, one write for each small copy. The limit on spins
    // keeps a run with a single thread from waiting forever.
    for (long spins = 0; writes_seen.load() - writes_before.load() < 19 && spins < 100000000; ++spins)
        std::this_thread::yield();
    // Armed after the wait, so that the next write is this file's own and not that of a file still
    // in progress.
    platform::fail_write_after(1);
}

}  // namespace

// Threads wrote the later files of the batch before the first one found the
// disk full: none of them is put in place.
TEST_F(ApplyTest, AFullDiskInAThreadedBatchPutsNoLaterFileInPlace) {
    if (!platform::flush_volume(slave.c_str())) GTEST_SKIP() << "each file flushes itself here: no batch, no threads";
    for (int i = 0; i < 20; ++i) copy_of("f" + std::to_string(100 + i), "new", "old");
    // Reset before the hooks go in, so that the baseline is taken from this run's count.
    writes_seen = 0;
    writes_before = -1;
    platform::observe_writes([](uint32_t) { ++writes_seen; });
    syncing::observe_copied_blocks(first_file_last);
    MeddlingOff off;
    ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
    platform::observe_writes(nullptr);
    platform::fail_write_after(0);
    // Fewer writes mean that the wait ran out, and the checks below would then pass without having
    // tested anything.
    ASSERT_GE(writes_seen.load() - writes_before.load(), 19) << "the batch was not written by several threads";
    EXPECT_EQ(outcome(0), Outcome::Failed);
    EXPECT_EQ(results[0].code, -platform::kDiskFullError);
    for (size_t i = 1; i < plan.actions.size(); ++i) EXPECT_EQ(cause(i), "not done: the disk is full") << i;
    // The new bytes of 19 files had been written by then, yet each target still has its old
    // content.
    for (const syncing::Action &action : plan.actions) EXPECT_EQ(slave_bytes(action.path), "old") << action.path;
    const std::vector<std::string> names = slave_names();
    // Temporaries carry ".~" in their names.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &name) { return name.find(".~") != std::string::npos; }),
              0);
}

// Copies of many batches, the debris of an earlier run beside some: every
// copy answers once and in the plan's order, the last batch too, and the
// run leaves no temporary behind.
TEST_F(ApplyTest, ManyBatchesAreAllPutInPlaceInThePlansOrder) {
    constexpr int kCopies = 700;  // a few batches
    std::vector<std::string> names = {".tarvik-backup"};
    for (int i = 0; i < kCopies; ++i) {
        names.push_back("d" + std::to_string(i % 3) + "/f" + std::to_string(1000 + i));
        // Odd numbers replace an old file and even ones are new, so both kinds are mixed within
        // each batch.
        copy_of(names.back(), "new " + std::to_string(i), i % 2 ? "old" : nullptr);
    }
    // The first two are named after files this plan copies, so the run clears them. The third lies
    // in the root, while the plan's f1002 is in d2.
    for (const char *debris : {"d0/f1000.~1f-0", "d1/f1001.~abc-80000001", "f1002.~2-0"})
        put(slave, debris, "debris", kOld);
    for (int d = 0; d < 3; ++d) names.push_back("d" + std::to_string(d));
    std::sort(names.begin(), names.end());
    std::vector<size_t> order;
    syncing::ApplyOptions options;
    // Takes the place of the fixture's callback, whose map is sorted by index and would hide both
    // a wrong order and a repeated answer.
    options.on_result = [&](size_t index, const syncing::ActionResult &) { order.push_back(index); };
    ASSERT_EQ(syncing::apply_plan(plan, options, &report, &start_cause), syncing::kApplied) << start_cause;
    ASSERT_EQ(order.size(), plan.actions.size());
    for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], i);
    EXPECT_EQ(report.done, plan.actions.size());
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(slave_bytes(plan.actions[i].path), "new " + std::to_string(i)) << i;
    names.push_back("f1002.~2-0");  // no copy's: left alone
    std::sort(names.begin(), names.end());
    EXPECT_EQ(slave_names(), names);
}

TEST_F(ApplyTest, AStopEndsTheRunAfterTheCurrentFile) {
    for (int i = 0; i < 4; ++i) copy_of("f" + std::to_string(i), "new");
    // The hook is a lambda without captures and cannot reach the fixture, so it finds the stop
    // flag through this pointer.
    static std::atomic<bool> *flag;
    flag = &stop;
    MeddlingOff off;
    // The stop is raised in the middle of the first copy, which must still be completed.
    syncing::observe_copied_blocks([](const std::string &, uint8_t *, uint32_t) { flag->store(true); });
    ASSERT_EQ(apply(), syncing::kApplied);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(outcome(0), Outcome::Done) << cause(0);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(cause(i), "not done: the run was stopped");
    // The journal stays for the next run to resume from. There is no backup folder because new
    // files replace nothing.
    EXPECT_EQ(slave_names(), (std::vector<std::string>{".tarvik-journal", "f0"}));
}

TEST_F(ApplyTest, AJournalOfThisPlanIsResumedOneOfAnotherIsNot) {
    copy_of("listed.txt", "new");
    copy_of("rest.txt", "new");
    const std::string journal = native(slave, syncing::kJournalFile);
    // Added to the plan's identity: 0 leaves a journal of this very plan, 1 makes it another's.
    for (const uint32_t other : {0u, 1u}) {
        fs::remove_all(slave);
        // Made by hand, since nothing else in the loop puts a file there before the journal is
        // written.
        fs::create_directory(slave);
        // One flag per action in plan order: listed.txt is marked done although it is not on the
        // disk.
        ASSERT_EQ(syncing::write_journal(journal, syncing::plan_identity(plan) + other, {true, false}), 0);
        ASSERT_EQ(apply(), syncing::kApplied);
        // What the journal lists is taken as done and not looked at again.
        EXPECT_EQ(outcome(0), other ? Outcome::Done : Outcome::AlreadyEqual) << other;
        // The file is still missing after a matching journal, which shows that the flag was
        // believed without a look at the disk.
        EXPECT_EQ(slave_bytes("listed.txt"), other ? "new" : "<none>");
        EXPECT_EQ(outcome(1), Outcome::Done);
        EXPECT_FALSE(fs::exists(journal));
    }
}

TEST(Journal, ADamagedOrForeignJournalListsNothing) {
    const std::vector<bool> done = {true, true, false, true, false, false, true};
    const std::vector<uint8_t> good = syncing::encode_journal(7, done);
    std::vector<bool> read;
    ASSERT_TRUE(syncing::decode_journal(good, 7, done.size(), &read));
    EXPECT_EQ(read, done);
    std::vector<uint8_t> flipped = good, cut(good.begin(), good.end() - 1);
    // A single bit, with the length unchanged, so the size cannot give the damage away.
    flipped[24] ^= 1;
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        uint32_t identity;
        size_t count;
    } bad[] = {{"a flipped bit", flipped, 7, done.size()},
               {"cut short", cut, 7, done.size()},
               {"another plan", good, 8, done.size()},
               {"another length", good, 7, done.size() + 1},
               {"nothing", {}, 7, done.size()}};
    for (const auto &b : bad) {
        EXPECT_FALSE(syncing::decode_journal(b.bytes, b.identity, b.count, &read)) << b.what;
        // The list still holds four true flags from the good decode above, so a refusal has to
        // clear them; a caller that ignored the result would otherwise skip work.
        EXPECT_EQ(std::count(read.begin(), read.end(), true), 0) << b.what;
    }
}

TEST_F(ApplyTest, ASecondApplyWhileOneHoldsTheLockIsRefused) {
    copy_of("a.txt", "new");
    platform::HeldLock other;
    // Held through a separate object in the same process, so the refusal does not depend on a
    // second process.
    ASSERT_EQ(other.acquire(native(slave, syncing::kLockFile).c_str(), "another run"), 0);
    EXPECT_EQ(apply(), syncing::kLocked);
    EXPECT_NE(start_cause.find(syncing::kLockFile), std::string::npos) << start_cause;
    EXPECT_EQ(slave_bytes("a.txt"), "<none>");
    other.release();
    EXPECT_EQ(apply(), syncing::kApplied);
    EXPECT_EQ(slave_bytes("a.txt"), "new");
}

TEST_F(ApplyTest, ALimitRefusesBeforeAnyChangeUnlessForced) {
    put(slave, "keep.txt", "bytes", kOld);
    add(ActionKind::Delete, "keep.txt");
    plan.master.files = 0;  // an empty master: an unmounted disk
    EXPECT_EQ(apply(), syncing::kRefused);
    EXPECT_NE(start_cause, "");
    // A refused run leaves no lock, journal or backup folder behind.
    EXPECT_EQ(slave_names(), std::vector<std::string>{"keep.txt"});
    plan.options.force = true;
    EXPECT_EQ(apply(), syncing::kApplied);
    EXPECT_EQ(outcome(0), Outcome::Done);
}

TEST(BackupFolder, IsNamedByTheRunsUtcTime) {
    EXPECT_EQ(syncing::backup_stamp(0), "19700101T000000Z");
    // The leap day of a century year, which exists because 2000 is divisible by 400.
    EXPECT_EQ(syncing::backup_stamp(951782400), "20000229T000000Z");
    EXPECT_EQ(syncing::backup_stamp(4102444799), "20991231T235959Z");  // past 2038
}
