// The refusals of a whole plan.
#include "syncing/syncing.h"

#include "platform/platform.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using syncing::Limit;

namespace {

// A one-byte file to delete. Nothing of that name is put on the disk, as the deletion limit is
// tested on the plan's own numbers.
syncing::Action deletion(const std::string &path) {
    syncing::Action a;
    a.kind = syncing::ActionKind::Delete;
    a.path = path;
    a.target.exists = true;
    a.target.size = 1;
    return a;
}

// Two roots that exist, each with files, and no action: refused by nothing.
struct Roots {
    // The plan takes only the paths of these trees, so a case may move a root elsewhere by
    // changing text in the plan.
    test_tree::TempTree master, slave;
    syncing::Plan plan() const {
        syncing::Plan p;
        p.master_root = master.root_text();
        p.slave_root = slave.root_text();
        p.master.exists = p.slave.exists = true;
        // These counts are claimed, no files being written. Ten makes shares easy to read: five
        // deletions are half.
        p.master.files = p.slave.files = 10;
        return p;
    }
};

// Keeps the order in which check_limits reports, so the expected lists below depend on that order.
std::vector<Limit> limits_of(const syncing::Plan &plan) {
    std::vector<Limit> limits;
    for (const syncing::Refusal &r : syncing::check_limits(plan)) limits.push_back(r.limit);
    return limits;
}

// One row of the table: a single change to a sound plan and the limits it must break.
struct LimitCase {
    const char *name;
    // Changes the sound plan; false where the system cannot make the case.
    std::function<bool(Roots &, syncing::Plan &)> change;
    std::vector<Limit> expected;
    // Also found on some systems (a temporary directory inside the home).
    std::vector<Limit> also_allowed = {};
};

// Builds the table afresh on each call: once to count the rows, then once in every test that picks
// a row.
std::vector<LimitCase> limit_cases() {
    return {
        {"a sound plan", [](Roots &, syncing::Plan &) { return true; }, {}},
        {"a missing master",
         [](Roots &r, syncing::Plan &p) {
             // The path is named but never created, so the plan's claim that the master exists
             // doesn't help it.
             p.master_root = (r.master.root() / "absent").string();
             return true;
         },
         {Limit::MasterMissing}},
        {"a slave whose scan could not list it",
         [](Roots &, syncing::Plan &p) {
             // The directory is on the disk. It is the scan's own word that makes it missing here.
             p.slave.exists = false;
             return true;
         },
         {Limit::SlaveMissing}},
        {"an empty master against a full slave",
         [](Roots &, syncing::Plan &p) {
             // The slave still claims 10 files, which is what makes an empty master suspicious.
             p.master.files = 0;
             return true;
         },
         {Limit::MasterEmpty}},
        {"an empty slave against a full master",
         [](Roots &, syncing::Plan &p) {
             p.slave.files = 0;
             return true;
         },
         {Limit::SlaveEmpty}},
        {"a master not read whole",
         [](Roots &, syncing::Plan &p) {
             // A single place left unread would do as well: the files behind it would look absent
             // from the master.
             p.master.not_read = 2;
             return true;
         },
         {Limit::MasterNotRead}},
        {"deletions at the default limit, half the slave's files",
         [](Roots &, syncing::Plan &p) {
             // 5 of 10 files is exactly half, and a share equal to the limit passes.
             for (int k = 0; k < 5; ++k) p.actions.push_back(deletion("d" + std::to_string(k)));
             return true;
         },
         {}},
        {"deletions beyond it",
         [](Roots &, syncing::Plan &p) {
             // 6 of 10 is the first count above half.
             for (int k = 0; k < 6; ++k) p.actions.push_back(deletion("d" + std::to_string(k)));
             return true;
         },
         {Limit::TooManyDeletes}},
        {"deletions beyond a count",
         [](Roots &, syncing::Plan &p) {
             // The false makes the value a number of files, not a percentage: 2 deletions against
             // 1 allowed.
             p.options.max_delete = {1, false};
             p.actions = {deletion("a"), deletion("b")};
             return true;
         },
         {Limit::TooManyDeletes}},
        {"the system's root as the slave",
         [](Roots &r, syncing::Plan &p) {
             // The master's tree lies beneath this root, so the roots overlap as well, and the two
             // refusals come in this order.
             p.slave_root = r.slave.root().root_path().string();
             return true;
         },
         {Limit::SystemRoot, Limit::Overlap}},
        {"the home directory as the master",
         [](Roots &, syncing::Plan &p) {
             // Without a home directory that exists there is nothing to test, and the case is
             // skipped. Overlap is allowed because the slave's temporary tree may lie inside the
             // home.
             p.master_root = platform::home_directory();
             return !p.master_root.empty() && fs::is_directory(p.master_root);
         },
         {Limit::SystemRoot},
         {Limit::Overlap}},
        {"a slave inside the master",
         [](Roots &r, syncing::Plan &p) {
             r.master.dir("inner");
             p.slave_root = (r.master.root() / "inner").string();
             return true;
         },
         {Limit::Overlap}},
        {"a master inside the slave, named with a trailing separator",
         [](Roots &r, syncing::Plan &p) {
             r.slave.dir("inner");
             // The separator at the end must not hide that this directory lies in the slave.
             p.master_root = (r.slave.root() / "inner").string() + platform::path_separator();
             return true;
         },
         {Limit::Overlap}},
        {"a sibling whose name begins with the other's",
         [](Roots &r, syncing::Plan &p) {
             // With roots "t" and "t-more", a plain test for a common beginning would see one
             // inside the other. Paths have to be compared part by part.
             fs::create_directory(r.master.root().string() + "-more");
             p.slave_root = r.master.root().string() + "-more";
             return true;
         },
         {}},
        {"a slave inside the master through a link",
         [](Roots &r, syncing::Plan &p) {
             r.master.dir("inner");
             std::error_code failed;
             // The error code keeps a system that forbids links from throwing; the case is then
             // skipped. The text of "way" shares nothing with "inner", so only resolving the link
             // reveals the overlap.
             fs::create_directory_symlink(r.master.root() / "inner", r.slave.root() / "way", failed);
             p.slave_root = (r.slave.root() / "way").string();
             return !failed;
         },
         {Limit::Overlap}},
        {"more to write than the slave's volume holds",
         [](Roots &, syncing::Plan &p) {
             syncing::Action copy;
             copy.kind = syncing::ActionKind::Copy;
             copy.path = "huge";
             copy.source.exists = true;
             // More than a volume can have free, yet only half the type's range, so adding other
             // sizes to it stays clear of wrapping.
             copy.source.size = UINT64_MAX / 2;
             p.actions.push_back(copy);
             return true;
         },
         {Limit::NoRoom}},
    };
}

class LimitTable : public ::testing::TestWithParam<size_t> {};

TEST_P(LimitTable, RefusesWhatBreaksALimit) {
    // A copy, because the table is a temporary that is gone after this statement.
    const LimitCase c = limit_cases()[GetParam()];
    Roots roots;
    syncing::Plan plan = roots.plan();
    if (!c.change(roots, plan)) GTEST_SKIP() << "this system cannot make the case: " << c.name;
    // Kept untouched for the comparison with force, while the list below loses what a system may
    // add.
    const std::vector<Limit> unforced = limits_of(plan);
    std::vector<Limit> found = unforced;
    // A limit that is both allowed and expected stays in, so it is still required.
    for (Limit allowed : c.also_allowed)
        if (std::count(c.expected.begin(), c.expected.end(), allowed) == 0)
            found.erase(std::remove(found.begin(), found.end(), allowed), found.end());
    EXPECT_EQ(found, c.expected) << c.name;
    // Force lifts nothing from the list: the caller goes on and names them.
    plan.options.force = true;
    // Every limit, the extra ones included, must be reported again in the same order.
    EXPECT_EQ(limits_of(plan), unforced) << c.name;
    for (const syncing::Refusal &r : syncing::check_limits(plan)) {
        // Each refusal is a single line.
        EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
        const bool names_option = r.lift.find("--force") != std::string::npos;
        EXPECT_TRUE(names_option) << r.text;
    }
}

// The range comes from the table's size, so a new row is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, LimitTable, ::testing::Range<size_t>(0, limit_cases().size()));

TEST(Limits, NameTheDeletionLimitAndItsOption) {
    Roots roots;
    syncing::Plan plan = roots.plan();
    plan.options.max_delete = {1, false};
    plan.actions = {deletion("a"), deletion("b")};
    const std::vector<syncing::Refusal> refusals = syncing::check_limits(plan);
    // Indexing below needs exactly one refusal.
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].text.find("--max-delete"), std::string::npos) << refusals[0].text;
    // The text gives both numbers: 2 deletions planned, and the 10 files the plan claims for the
    // slave.
    EXPECT_NE(refusals[0].text.find("2 of the slave's 10"), std::string::npos) << refusals[0].text;
}

}  // namespace
