// The plan of a copy, made from two small trees on disk.
#include "syncing/syncing.h"

#include "compare/scan.h"
#include "platform/platform.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using syncing::ActionKind;

namespace {

// The zero point of these tests: a file at kTime - 100 is older than its partner, one at kTime +
// 100 newer.
constexpr int64_t kTime = 1600000000;

// All that planning needs to know of one side. make_plan is given pointers to the list and to the
// unread places, so a Scanned must live until that call returns.
struct Scanned {
    compare::FileList list;
    compare::NotRead not_read;
    syncing::SideFacts facts;
};

// A side as the command line's sync scans it: relative paths, names in
// their own case (or upper case with the forms as found), the copy's own
// names left out at the top.
void scan(const std::string &root, bool keep_case, Scanned &side) {
    compare::ScanSettings settings;
    settings.table = "MASTER";
    // Relative paths are what let files pair up although the two roots differ.
    settings.relative_paths = true;
    settings.keep_case = keep_case;
    settings.keep_found_case = true;
    settings.directory_filters_below_top = true;
    // These names belong to the copy itself. Scanned as ordinary files, the slave's backups would
    // look like extras and a mirror would delete them.
    settings.own_names = {syncing::kBackupFolder, syncing::kLockFile, syncing::kJournalFile};
    settings.list = &side.list;
    compare::Scan scan(settings);
    const compare::ScanResult result = scan.run({root});
    // Asked for after run(), since the run is what fills it.
    side.not_read = scan.not_read();
    side.facts.exists = true;
    side.facts.files = result.files();
    // Directories that could not be listed and files left out both count as not read. Either means
    // the list is not the whole side.
    side.facts.not_read = result.walk_counts.directories_not_read() + result.left_out();
}

// Two trees, their files written with one time unless a test says otherwise.
struct Pair {
    test_tree::TempTree master, slave;
    void file(test_tree::TempTree &side, const std::string &path, const std::string &bytes, int64_t time = kTime) {
        // The bytes go first and the time after, as writing would set the time anew.
        side.file(path, bytes);
        const std::string full = (side.root() / fs::path(path).make_preferred()).string();
        ASSERT_TRUE(platform::set_file_times(full.c_str(), time, time)) << path;
    }
    // A symbolic link; false where the system will not make one.
    static bool link(test_tree::TempTree &side, const std::string &path, const fs::path &to, bool directory) {
        std::error_code failed;
        const fs::path at = side.root() / fs::path(path).make_preferred();
        // A failure here needs no check of its own: without the parent directory the link below
        // fails too and sets the code again.
        fs::create_directories(at.parent_path(), failed);
        // Windows keeps links to directories and links to files apart, so the caller has to say
        // which one it wants. The target need not exist.
        if (directory) fs::create_directory_symlink(to, at, failed);
        else fs::create_symlink(to, at, failed);
        return !failed;
    }
};

// Whether the file system under `tree` takes names that differ only in case
// for one file.
bool ignores_case(test_tree::TempTree &tree) {
    // Writes a file and asks for it under another spelling. Where case counts, the second name
    // leads nowhere and the answer is false.
    tree.file("Probe.case", "x");
    const bool same = platform::same_file((tree.root() / "Probe.case").string().c_str(),
                                          (tree.root() / "PROBE.CASE").string().c_str());
    // Removed before any scan, or the probe would turn up in the plan under test.
    fs::remove(tree.root() / "Probe.case");
    return same;
}

// The plan for tests that look into its states, and its lines for those that compare it as text.
struct Made {
    syncing::Plan plan;
    std::vector<std::string> lines;
};

// What the plan says, one line per action: "KIND path", a CASE with its old
// name, a SKIP with its reason, an UPDATE over a newer file marked.
std::vector<std::string> lines_of(const syncing::Plan &plan) {
    std::vector<std::string> lines;
    for (const syncing::Action &a : plan.actions) {
        std::string line = std::string(syncing::action_word(a.kind)) + " " + a.path;
        // Replaces the line rather than adding to it, because a rename needs both names.
        if (a.kind == ActionKind::Case) line = "CASE " + a.from + " -> " + a.path;
        if (a.kind == ActionKind::Skip) line += " (" + a.reason + ")";
        if (a.replaces_newer) line += " (newer)";
        lines.push_back(line);
    }
    return lines;
}

// Left as it is, a row scans with names in their own case and plans with the default options.
struct PlanSetup {
    syncing::PlanOptions options;
    bool keep_case = true;
    // What the scans could not read, added to what they found.
    void (*not_read)(compare::NotRead &master, compare::NotRead &slave) = nullptr;
};

// Lets a row of the table state its options alone and keep the other defaults.
PlanSetup with(const syncing::PlanOptions &options) {
    PlanSetup setup;
    setup.options = options;
    return setup;
}

// Scans both sides, lets the setup add unread places, then plans. It must come after the trees are
// complete, since the plan knows only what these scans saw.
Made make(Pair &pair, const PlanSetup &setup) {
    // Both stay on this stack frame for the whole of make_plan, which reads them through the
    // pointers set below.
    Scanned master, slave;
    scan(pair.master.root_text(), setup.keep_case, master);
    scan(pair.slave.root_text(), setup.keep_case, slave);
    // The hook adds to the lists of unread places only. The counts in the facts were taken during
    // the scan and don't change.
    if (setup.not_read) setup.not_read(master.not_read, slave.not_read);
    syncing::PlanInput input;
    input.master_root = pair.master.root_text();
    input.slave_root = pair.slave.root_text();
    input.master = &master.list;
    input.slave = &slave.list;
    input.master_not_read = &master.not_read;
    input.slave_not_read = &slave.not_read;
    input.master_facts = master.facts;
    input.slave_facts = slave.facts;
    input.options = setup.options;
    Made made;
    // EXPECT and not ASSERT, because the function has to return a value.
    EXPECT_EQ(syncing::make_plan(input, &made.plan), 0);
    made.lines = lines_of(made.plan);
    return made;
}

syncing::PlanOptions mirror() {
    syncing::PlanOptions options;
    options.mode = syncing::Mode::Mirror;
    return options;
}

// One row: a tree to build, how to plan it, and the exact lines due, in order.
struct PlanCase {
    const char *name;
    bool (*build)(Pair &);  // false: the system cannot make this tree
    PlanSetup setup;
    std::vector<std::string> expected;
};

// The setups shared by several rows come first. Each call builds the whole table again, but trees
// are made only when a test calls build.
std::vector<PlanCase> plan_cases() {
    syncing::PlanOptions overwrite;
    overwrite.overwrite_newer = true;
    PlanSetup ignoring_case;
    ignoring_case.keep_case = false;
    PlanSetup unread;
    unread.options = mirror();
    unread.not_read = [](compare::NotRead &master, compare::NotRead &slave) {
        // Places are given as the scan writes them, a directory between backslashes. No real
        // directory is unreadable, so the row works for any user, even one who may read
        // everything.
        master.add_directory("\\gone\\");
        slave.add_file("\\", "hidden.txt");
    };
    return {
        {"copies what the slave lacks, its directories first, parents before children",
         [](Pair &p) {
             // a.txt is alike on both sides and gives no line. The three directories stand before
             // the first file, each parent ahead of its child, so every COPY finds its place
             // ready.
             p.file(p.master, "a.txt", "a");
             p.file(p.master, "x/y/z/deep.txt", "deep");
             p.file(p.master, "x/near.txt", "near");
             p.file(p.slave, "a.txt", "a");
             return true;
         },
         {}, {"MKDIR x", "MKDIR x/y", "MKDIR x/y/z", "COPY x/y/z/deep.txt", "COPY x/near.txt"}},
        {"updates what differs and leaves what is alike",
         [](Pair &p) {
             p.file(p.master, "same.txt", "same");
             p.file(p.slave, "same.txt", "same");
             // 6 bytes against 5 at one time: the size alone is enough.
             p.file(p.master, "size.txt", "longer");
             p.file(p.slave, "size.txt", "short");
             // One byte on each side, but the slave's file is 100 seconds older, so the time alone
             // is enough too.
             p.file(p.master, "time.txt", "t", kTime);
             p.file(p.slave, "time.txt", "t", kTime - 100);
             return true;
         },
         {}, {"UPDATE size.txt", "UPDATE time.txt"}},
        {"a newer slave file is skipped",
         [](Pair &p) {
             // The sizes differ as well, yet the slave's later time decides, and its file is kept.
             p.file(p.master, "n.txt", "old", kTime);
             p.file(p.slave, "n.txt", "newer", kTime + 100);
             return true;
         },
         {}, {"SKIP n.txt (newer on the slave)"}},
        {"a newer slave file is replaced when asked, and marked",
         [](Pair &p) {
             // The same tree as in the row above with one option changed. The mark comes from
             // replaces_newer, so the plan still tells this UPDATE from a harmless one.
             p.file(p.master, "n.txt", "old", kTime);
             p.file(p.slave, "n.txt", "newer", kTime + 100);
             return true;
         },
         with(overwrite), {"UPDATE n.txt (newer)"}},
        {"update mode never deletes",
         [](Pair &p) {
             // extra.txt exists on the slave alone and yields no line, not even a SKIP.
             p.file(p.master, "a.txt", "a");
             p.file(p.slave, "a.txt", "a");
             p.file(p.slave, "extra.txt", "e");
             return true;
         },
         {}, {}},
        {"mirror deletes what the master lacks, after the writes",
         [](Pair &p) {
             // By name, a/extra.txt would come before b.txt. The DELETE stands last because of its
             // kind, so nothing is removed before the writes are through.
             p.file(p.master, "b.txt", "b");
             p.file(p.slave, "a/extra.txt", "e");
             return true;
         },
         with(mirror()), {"COPY b.txt", "DELETE a/extra.txt"}},
        {"the slave's own names at its top are neither copied over nor deleted",
         [](Pair &p) {
             // The same name one level down is an ordinary directory and gets copied. Only at the
             // top does it belong to the copy, and there the scan leaves it out, so the mirror
             // sees no extras.
             p.file(p.master, "sub/.tarvik-backup/kept.txt", "k");
             p.file(p.slave, ".tarvik-backup/20270101T000000Z/old.txt", "o");
             p.file(p.slave, ".tarvik-journal", "j");
             return true;
         },
         with(mirror()), {"MKDIR sub", "MKDIR sub/.tarvik-backup", "COPY sub/.tarvik-backup/kept.txt"}},
        {"a master file that is a link is skipped",
         [](Pair &p) {
             // The link points at a good file, and still it is neither followed nor passed over in
             // silence.
             p.file(p.master, "real.txt", "r");
             p.file(p.slave, "real.txt", "r");
             return Pair::link(p.master, "link.txt", p.master.root() / "real.txt", false);
         },
         {}, {"SKIP link.txt (a symbolic link on the master)"}},
        {"a slave file that is a link is neither replaced nor deleted",
         [](Pair &p) {
             p.file(p.master, "l.txt", "master's");
             // The link's target is alike on both sides, so it adds no line of its own.
             p.file(p.slave, "elsewhere/l.txt", "outside");
             p.file(p.master, "elsewhere/l.txt", "outside");
             // l.txt would be an UPDATE and gone.txt a DELETE if they were plain files. Without
             // the first link the second isn't tried, and the row is skipped.
             return Pair::link(p.slave, "l.txt", p.slave.root() / "elsewhere" / "l.txt", false) &&
                    Pair::link(p.slave, "gone.txt", p.slave.root() / "elsewhere" / "l.txt", false);
         },
         with(mirror()), {"SKIP l.txt (a symbolic link on the slave)", "SKIP gone.txt (a symbolic link on the slave)"}},
        {"nothing is deleted where the master holds a link the scan did not follow",
         [](Pair &p) {
             // The master's scan lists nothing below the link d, so d/f.txt looks like an extra. A
             // mirror that trusted the list alone would delete it.
             p.file(p.slave, "d/f.txt", "f");
             p.file(p.slave, "gone.txt", "g");
             p.file(p.master, "other/x.txt", "x");
             p.file(p.slave, "other/x.txt", "x");
             // The second link leads nowhere. It still holds the name gone.txt on the master, and
             // that is enough to spare the slave's file.
             return Pair::link(p.master, "d", p.master.root() / "other", true) &&
                    Pair::link(p.master, "gone.txt", p.master.root() / "nothing-here", false);
         },
         with(mirror()),
         {"SKIP d/f.txt (a symbolic link on the master stands in its place)",
          "SKIP gone.txt (a symbolic link on the master stands in its place)"}},
        {"nothing is written through a slave directory that is a link",
         [](Pair &p) {
             // Followed through the link, d/f.txt would be written as out/f.txt, a place the plan
             // never named.
             p.file(p.master, "d/f.txt", "f");
             p.file(p.master, "out/other.txt", "o");
             p.file(p.slave, "out/other.txt", "o");
             return Pair::link(p.slave, "d", p.slave.root() / "out", true);
         },
         {}, {"SKIP d/f.txt (a directory on its way on the slave is a symbolic link)"}},
        {"a slave file where a directory goes stops the copy",
         [](Pair &p) {
             // No MKDIR d is planned either: the file on the slave stays, and what belongs below
             // the directory is skipped.
             p.file(p.master, "d/f.txt", "f");
             p.file(p.slave, "d", "a file");
             return true;
         },
         {}, {"SKIP d/f.txt (a file on the slave stands where its directory goes)"}},
        {"places a side could not read are skipped, never copied into nor deleted",
         [](Pair &p) {
             // By the lists alone hidden.txt would be a COPY and gone/old.txt a DELETE. The unread
             // places say the lists can't be relied on there, since a file may exist unseen.
             p.file(p.master, "hidden.txt", "h");
             p.file(p.slave, "gone/old.txt", "o");
             return true;
         },
         unread,
         {"SKIP hidden.txt (its place on the slave could not be read)",
          "SKIP gone/old.txt (its place on the master could not be read)"}},
        {"names paired without case: a case-only difference is one rename",
         [](Pair &p) {
             // Foo.txt has the same contents and time on both sides, so the rename is all it
             // needs.
             p.file(p.master, "Foo.txt", "same");
             p.file(p.slave, "foo.txt", "same");
             // Bar.txt needs a rename and new contents. All renames come first, so the UPDATE can
             // already use the new name.
             p.file(p.master, "Bar.txt", "new contents");
             p.file(p.slave, "bar.txt", "old");
             return true;
         },
         ignoring_case, {"CASE bar.txt -> Bar.txt", "CASE foo.txt -> Foo.txt", "UPDATE Bar.txt"}},
    };
}

class PlanTable : public ::testing::TestWithParam<size_t> {};

TEST_P(PlanTable, SaysWhatTheCopyWouldDo) {
    // Copied out of the table, which is a temporary here.
    const PlanCase c = plan_cases()[GetParam()];
    Pair pair;
    // A tree that can't be made, for want of links for instance, says nothing about the plan, so
    // the test is skipped and doesn't fail.
    if (!c.build(pair)) GTEST_SKIP() << "this system cannot make the tree: " << c.name;
    const Made made = make(pair, c.setup);
    EXPECT_EQ(made.lines, c.expected) << c.name;
}

// Covers every row, new ones too, as the range is read from the table.
INSTANTIATE_TEST_SUITE_P(Cases, PlanTable, ::testing::Range<size_t>(0, plan_cases().size()));

TEST(Plan, KeepsTheStatesItWasPlannedAgainst) {
    Pair pair;
    // Three different sizes (14, 3 and 6 bytes) and three different times, so a state taken from
    // the wrong file or the wrong side can't pass.
    pair.file(pair.master, "u.txt", "newer contents", kTime);
    pair.file(pair.slave, "u.txt", "old", kTime - 10);
    pair.file(pair.slave, "d.txt", "doomed", kTime - 20);
    const Made made = make(pair, with(mirror()));
    // Fixes the order before the actions are fetched by index.
    ASSERT_EQ(made.lines, (std::vector<std::string>{"UPDATE u.txt", "DELETE d.txt"}));
    const syncing::Action &update = made.plan.actions[0], &remove = made.plan.actions[1];
    EXPECT_TRUE(update.source.exists);
    EXPECT_EQ(update.source.size, 14u);
    EXPECT_EQ(update.source.mtime, kTime);
    EXPECT_EQ(update.target.size, 3u);
    EXPECT_EQ(update.target.mtime, kTime - 10);
    // No checksum was taken, and the state says so with its own flag; a crc of 0 could be a real
    // one.
    EXPECT_FALSE(update.source.crc_known);
    // A DELETE has nothing on the master behind it.
    EXPECT_FALSE(remove.source.exists);
    EXPECT_EQ(remove.target.size, 6u);
    // Both slave files count, the one to be deleted included: the deletion limit is a share of
    // this number.
    EXPECT_EQ(made.plan.slave.files, 2u);
}

TEST(Plan, ScansLeaveTheCopysOwnNamesOutAtTheTopOnly) {
    test_tree::TempTree tree;
    tree.file(".tarvik-backup/20270101T000000Z/a.txt", "a");
    // Written in upper case though the scan keeps case: the copy's own names are recognised in any
    // spelling.
    tree.file(".TARVIK-LOCK", "l");
    tree.file(".tarvik-journal", "j");
    tree.file("sub/.tarvik-backup/b.txt", "b");
    Scanned side;
    scan(tree.root_text(), true, side);
    // Only b.txt below sub is left, since the names are left out at the top alone. Record 1 is the
    // first.
    ASSERT_EQ(side.list.size(), 1u);
    EXPECT_EQ(side.list.found_name(1), "b.txt");
    // Leaving these names out is a choice and not a failure to read, so it must not count as one.
    EXPECT_EQ(side.facts.not_read, 0u);
}

// Two master files one name apart in case only would be one file on a
// slave that ignores case: neither goes over the slave's.
TEST(Plan, SkipsMasterFilesOneNameApartInCaseWhereTheSlaveIgnoresCase) {
    Pair pair;
    // The master has to hold both spellings, so it is the one probed. For the slave, the pairing
    // without case below is enough.
    if (ignores_case(pair.master)) GTEST_SKIP() << "the master's file system cannot hold both names";
    pair.file(pair.master, "Foo.txt", "one");
    pair.file(pair.master, "FOO.txt", "two");
    pair.file(pair.slave, "foo.txt", "old");
    PlanSetup setup;
    // With names in upper case, Foo.txt, FOO.txt and foo.txt all become one name.
    setup.keep_case = false;
    setup.options = mirror();
    const Made made = make(pair, setup);
    // Two lines, one for each master file. A third would be a DELETE of foo.txt, which the mirror
    // must not plan.
    ASSERT_EQ(made.lines.size(), 2u);
    // Only the kind is checked, leaving the wording and the order free.
    for (const std::string &line : made.lines)
        EXPECT_NE(line.find("SKIP"), std::string::npos) << line;
}

// Names compared in their own case against a slave whose file system takes
// foo.txt for Foo.txt: a copy and a delete would lose the file.
TEST(Plan, RenamesWhereTheSlavesFileSystemIgnoresCase) {
    Pair pair;
    if (!ignores_case(pair.slave)) GTEST_SKIP() << "the slave's file system tells case apart";
    pair.file(pair.master, "Foo.txt", "new contents");
    pair.file(pair.slave, "foo.txt", "old");
    // As plain text the two names differ. Deletes run after writes, so a DELETE foo.txt would fall
    // on the Foo.txt just written; a rename avoids that.
    const Made made = make(pair, with(mirror()));
    EXPECT_EQ(made.lines, (std::vector<std::string>{"CASE foo.txt -> Foo.txt", "UPDATE Foo.txt"}));
}

// ---- Totals ------------------------------------------------------------------------

syncing::Action action(ActionKind kind, uint64_t source, uint64_t target) {
    // Builds an action from two sizes, with the states its kind implies: a source for all but a
    // DELETE, a target only for an UPDATE or a DELETE.
    syncing::Action a;
    a.kind = kind;
    a.path = "f";
    a.source.exists = kind != ActionKind::Delete;
    a.source.size = source;
    a.target.exists = kind == ActionKind::Update || kind == ActionKind::Delete;
    a.target.size = target;
    return a;
}

TEST(PlanTotals, CountKindsAndTheRoomAtTheWorstMoment) {
    syncing::Plan plan;
    // The 3 and 4 bytes of the SKIP must appear in no sum of bytes to write, which is 10 for the
    // COPY and 5 for the UPDATE.
    plan.actions = {action(ActionKind::Mkdir, 0, 0), action(ActionKind::Copy, 10, 0),
                    action(ActionKind::Update, 5, 20), action(ActionKind::Delete, 0, 7),
                    action(ActionKind::Skip, 3, 4)};
    syncing::PlanTotals totals = syncing::plan_totals(plan);
    EXPECT_EQ(syncing::total_of(totals, ActionKind::Copy).count, 1u);
    EXPECT_EQ(syncing::total_of(totals, ActionKind::Update).bytes, 5u);
    // A DELETE is measured by its target, the file that goes, as it has no source.
    EXPECT_EQ(syncing::total_of(totals, ActionKind::Delete).bytes, 7u);
    EXPECT_EQ(syncing::total_of(totals, ActionKind::Skip).count, 1u);
    EXPECT_EQ(totals.bytes_to_write, 15u);
    // With backups what is replaced stays on the volume.
    EXPECT_EQ(totals.bytes_needed, 15u);
    // Without, the shrinking update frees its old 20 bytes, but only after
    // its new 5 stood beside them.
    plan.options.backup = false;
    // The totals are a value worked out once, so a changed option needs a new call.
    totals = syncing::plan_totals(plan);
    // The COPY keeps 10 bytes, and the UPDATE's 5 stand beside the old 20 for a moment: 15 at the
    // worst.
    EXPECT_EQ(totals.bytes_needed, 15u);
    plan.actions.push_back(action(ActionKind::Update, 30, 8));
    // 10 for the COPY, 22 for the growth from 8 to 30, and 8 while the old file stands beside the
    // new one: 40. What the shrinking update and the DELETE free is not counted on, so the figure
    // errs towards too much room.
    EXPECT_EQ(syncing::plan_totals(plan).bytes_needed, 10u + 22u + 8u);
}

TEST(PlanTotals, NeverWrapAround) {
    syncing::Plan plan;
    // Plain addition would wrap round to 3 and let a huge plan pass for a tiny one. The sum stops
    // at the largest value.
    plan.actions = {action(ActionKind::Copy, UINT64_MAX - 1, 0), action(ActionKind::Copy, 5, 0)};
    EXPECT_EQ(syncing::plan_totals(plan).bytes_needed, UINT64_MAX);
}

// STREQ compares the text and not the pointers. The lines expected throughout these tests are
// built on these words.
TEST(ActionWord, NamesEachKind) {
    EXPECT_STREQ(syncing::action_word(ActionKind::Mkdir), "MKDIR");
    EXPECT_STREQ(syncing::action_word(ActionKind::Case), "CASE");
    EXPECT_STREQ(syncing::action_word(ActionKind::Delete), "DELETE");
}

}  // namespace
