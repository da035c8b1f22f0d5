// The plan file: what is written reads back the same, and anything else is
// refused with a reason.
#include "syncing/syncing.h"

#include "compare/list_file.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// A plan with a value in every part of the format. Other tests reach into it by index, the CASE at
// 1, the UPDATE at 2 and the SKIP at 3, so new actions belong at the end.
syncing::Plan sample_plan() {
    syncing::Plan plan;
    plan.master_root = "/data/master";
    plan.slave_root = "/mnt/slave";
    plan.options.mode = syncing::Mode::Mirror;
    plan.options.overwrite_newer = true;
    plan.options.backup = false;
    plan.options.crc = true;
    plan.options.verify_crc = true;
    plan.options.ignore_case = true;
    // A window of 2 with daylight saving ignored. The limit below is 7 files, the false meaning
    // that it is no percentage.
    plan.options.tolerance = {2, true};
    plan.options.max_delete = {7, false};
    plan.options.force = true;
    // In order: exists, files, not read. The two sides differ, so swapped sides would show.
    plan.master = {true, 12, 1};
    plan.slave = {true, 30, 0};
    syncing::Action mkdir;
    mkdir.kind = syncing::ActionKind::Mkdir;
    mkdir.path = "new/dir";
    syncing::Action rename;
    rename.kind = syncing::ActionKind::Case;
    rename.from = "foo.txt";
    rename.path = "Foo.txt";
    // The time is one day before 1970, so the sign has to survive, and the checksum uses its top
    // bit. The source's checksum is known and the target's is not; the UPDATE below has it the
    // other way round.
    rename.source = {true, 5, -86400, true, 0xDEADBEEF};
    rename.target = {true, 5, 1700000000, false, 0};
    syncing::Action update;
    update.kind = syncing::ActionKind::Update;
    update.path = "a/b c.bin";
    update.replaces_newer = true;
    // The largest size and the latest time the types hold, to show that nothing is narrowed on the
    // way.
    update.source = {true, UINT64_MAX, INT64_MAX, false, 0};
    update.target = {true, 3, 1, true, 7};
    syncing::Action skip;
    skip.kind = syncing::ActionKind::Skip;
    skip.path = "l.txt";
    skip.reason = "a symbolic link on the master";
    plan.actions = {mkdir, rename, update, skip};
    return plan;
}

// Compares every field, even a checksum marked unknown, since the file has to give back exactly
// what it was given.
void expect_same(const syncing::FileState &a, const syncing::FileState &b) {
    EXPECT_EQ(a.exists, b.exists);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.mtime, b.mtime);
    EXPECT_EQ(a.crc_known, b.crc_known);
    EXPECT_EQ(a.crc, b.crc);
}

// Binary mode matters: as text, Windows would change line ends and the offsets and checksum would
// no longer fit. A file that can't be opened gives an empty string.
std::string bytes_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The checksum made right again after a change, so that the reader's
// other checks are what refuse it.
void reseal(std::string &bytes) {
    // The last four bytes hold the checksum of everything before them, so the string must have at
    // least four.
    const size_t body = bytes.size() - 4;
    const uint32_t crc = compare::crc32_update(0, bytes.data(), body);
    // Lowest byte first, whatever the machine's own order: 0xDEADBEEF is stored as EF BE AD DE.
    for (int k = 0; k < 4; ++k) bytes[body + k] = static_cast<char>(crc >> (8 * k));
}

TEST(PlanFile, ReadsBackWhatWasWritten) {
    test_tree::TempTree tree;
    const std::string path = (tree.root() / "plan.tvp").string();
    const syncing::Plan plan = sample_plan();
    ASSERT_EQ(syncing::write_plan_file(plan, path), 0);
    syncing::Plan read;
    const syncing::PlanReadResult result = syncing::read_plan_file(path, &read);
    // The comparisons below mean nothing unless the plan was loaded, so a failure stops here with
    // the reader's reason.
    ASSERT_EQ(result.status, syncing::PlanRead::Loaded) << result.reason;
    EXPECT_EQ(read.master_root, plan.master_root);
    EXPECT_EQ(read.slave_root, plan.slave_root);
    EXPECT_EQ(read.options.mode, plan.options.mode);
    EXPECT_EQ(read.options.overwrite_newer, true);
    EXPECT_EQ(read.options.backup, false);
    EXPECT_EQ(read.options.crc, true);
    EXPECT_EQ(read.options.verify_crc, true);
    EXPECT_EQ(read.options.ignore_case, true);
    EXPECT_EQ(read.options.force, true);
    EXPECT_EQ(read.options.tolerance.window, 2u);
    EXPECT_TRUE(read.options.tolerance.ignore_dst);
    EXPECT_EQ(read.options.max_delete.value, 7u);
    EXPECT_FALSE(read.options.max_delete.percent);
    EXPECT_EQ(read.master.files, 12u);
    EXPECT_EQ(read.master.not_read, 1u);
    EXPECT_EQ(read.slave.files, 30u);
    // Must hold before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(read.actions.size(), plan.actions.size());
    for (size_t k = 0; k < plan.actions.size(); ++k) {
        const syncing::Action &a = plan.actions[k], &b = read.actions[k];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.path, b.path);
        EXPECT_EQ(a.from, b.from);
        EXPECT_EQ(a.reason, b.reason);
        EXPECT_EQ(a.replaces_newer, b.replaces_newer);
        expect_same(a.source, b.source);
        expect_same(a.target, b.target);
    }
    // Equal identities also cover whatever the comparisons above don't name.
    EXPECT_EQ(syncing::plan_identity(read), syncing::plan_identity(plan));
    // The identity is the file's own checksum.
    const std::string bytes = bytes_of(path);
    // Worked out over all but the last four bytes, just as reseal() does it.
    EXPECT_EQ(syncing::plan_identity(plan), compare::crc32_update(0, bytes.data(), bytes.size() - 4));
}

TEST(PlanFile, IdentityTellsPlansApart) {
    syncing::Plan plan = sample_plan();
    const uint32_t before = syncing::plan_identity(plan);
    // One size changed from the largest value to 4, and no file written: the identity comes from
    // the plan in memory.
    plan.actions[2].source.size = 4;
    EXPECT_NE(syncing::plan_identity(plan), before);
}

// Where the action count stands in the sample's file.
size_t count_offset(const syncing::Plan &plan) { return 60 + 2 + plan.master_root.size() + 2 + plan.slave_root.size(); }

// Damage comes in two ways. A changed plan goes through the writer and gets a valid checksum, so
// the reader's check of its contents has to catch it. Changed bytes are caught by the checksum
// unless the row reseals them.
struct DamageCase {
    const char *name;
    std::function<void(syncing::Plan &)> plan_change;  // before writing
    std::function<void(std::string &)> byte_change;    // after
    syncing::PlanRead status;
    // An empty text is found in any reason, so such a row checks the status alone.
    const char *reason;  // a part of the reason given
};

std::vector<DamageCase> damage_cases() {
    using syncing::PlanRead;
    // Makes a change that puts a path into the UPDATE. The lambda keeps just the pointer, which
    // stays valid because the rows pass string literals.
    const auto path_of = [](const char *path) {
        return [path](syncing::Plan &p) { p.actions[2].path = path; };
    };
    // The signature and the shortest length are checked before the checksum: those rows aren't
    // resealed and still get their own answer. Byte 70 lies in the master root's text, which
    // starts at 62. The reasons count actions from 1, so "action 2" is actions[1].
    return {
        {"cut short", nullptr, [](std::string &b) { b.resize(b.size() - 1); }, PlanRead::Damaged, "checksum"},
        {"cut in its header", nullptr, [](std::string &b) { b.resize(20); }, PlanRead::Damaged, "too short"},
        {"a byte flipped", nullptr, [](std::string &b) { b[70] ^= 0x20; }, PlanRead::Damaged, "checksum"},
        {"another signature", nullptr, [](std::string &b) { b[6] = 'L'; }, PlanRead::NotAPlan, ""},
        {"a path that climbs out", path_of("a/../../etc/passwd"), nullptr, PlanRead::Damaged, "\"..\""},
        {"a path that climbs out by backslashes", path_of("a\\..\\..\\x"), nullptr, PlanRead::Damaged, "\"..\""},
        {"an absolute path", path_of("/etc/passwd"), nullptr, PlanRead::Damaged, "empty part"},
        {"a path into the backup folder", path_of(".TARVIK-BACKUP/old"), nullptr, PlanRead::Damaged, "own files"},
        {"a drive", path_of("C:/x"), nullptr, PlanRead::Damaged, "drive"},
        {"a NUL in a path", [](syncing::Plan &p) { p.actions[2].path = std::string("a\0b", 3); }, nullptr,
         PlanRead::Damaged, "NUL"},
        {"a CASE without its old name", [](syncing::Plan &p) { p.actions[1].from.clear(); }, nullptr,
         PlanRead::Damaged, "action 2"},
        {"a reason of two lines", [](syncing::Plan &p) { p.actions[3].reason = "one\nCOPY forged"; }, nullptr,
         PlanRead::Damaged, "one line"},
        {"an absurd action count", nullptr,
         [](std::string &b) {
             // For the sample, 60 + 2 + 12 + 2 + 10 = 86: the fixed part, then each root with two
             // bytes for its length.
             const size_t at = count_offset(sample_plan());
             // All eight bytes set make the largest count there is. The reader must refuse it
             // before making room for that many actions.
             for (int k = 0; k < 8; ++k) b[at + k] = '\xFF';
             reseal(b);
         },
         PlanRead::Damaged, "count"},
        {"an unknown kind", nullptr,
         [](std::string &b) {
             // The kind of the first action comes right after the eight bytes of the count, at 94
             // in the sample.
             b[count_offset(sample_plan()) + 8] = 9;
             reseal(b);
         },
         PlanRead::Damaged, "kind"},
        {"an unknown version", nullptr,
         [](std::string &b) {
             // The checksum is made to fit again, so the version itself is what gets refused.
             b[8] = 2;
             reseal(b);
         },
         PlanRead::Damaged, "version"},
        {"bytes after the last action", nullptr,
         [](std::string &b) {
             // Put in front of the checksum, so that it counts as body. The actions then end one
             // byte before the body does.
             b.insert(b.size() - 4, "x");
             reseal(b);
         },
         PlanRead::Damaged, "follow"},
    };
}

class DamagedPlanFile : public ::testing::TestWithParam<size_t> {};

TEST_P(DamagedPlanFile, IsRefusedWithAReason) {
    const DamageCase c = damage_cases()[GetParam()];
    test_tree::TempTree tree;
    const std::string path = (tree.root() / "plan.tvp").string();
    syncing::Plan plan = sample_plan();
    if (c.plan_change) c.plan_change(plan);
    // The writer has to accept these plans, or the reader's checks would never be reached.
    ASSERT_EQ(syncing::write_plan_file(plan, path), 0) << c.name;
    if (c.byte_change) {
        std::string bytes = bytes_of(path);
        c.byte_change(bytes);
        put(path, bytes);
    }
    // Starts out full on purpose: the checks at the end prove that a refusal empties the plan and
    // leaves nothing old or half read in it.
    syncing::Plan read = sample_plan();
    const syncing::PlanReadResult result = syncing::read_plan_file(path, &read);
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.reason;
    // The right status for the wrong reason fails too, so a row can't pass because some other
    // check struck first.
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.name << ": " << result.reason;
    EXPECT_TRUE(read.actions.empty()) << c.name;
    EXPECT_TRUE(read.slave_root.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPlanFile, ::testing::Range<size_t>(0, damage_cases().size()));

TEST(PlanFile, AMissingFileIsUnreadable) {
    test_tree::TempTree tree;
    syncing::Plan read;
    // Kept apart from Damaged: here there were no bytes to judge.
    EXPECT_EQ(syncing::read_plan_file((tree.root() / "none").string(), &read).status, syncing::PlanRead::Unreadable);
}

TEST(PlanFile, AFailedWriteKeepsTheOldFile) {
    test_tree::TempTree tree;
    const std::string path = (tree.root() / "plan.tvp").string();
    ASSERT_EQ(syncing::write_plan_file(sample_plan(), path), 0);
    const std::string before = bytes_of(path);
    syncing::Plan unwritable = sample_plan();
    // The path belongs to the first action, and the writer holds itself to the reader's limit, so
    // it never leaves a file that could not be read back.
    unwritable.actions[0].path.assign(5000, 'x');  // longer than the reader takes
    EXPECT_NE(syncing::write_plan_file(unwritable, path), 0);
    // Byte for byte the same, so the old file was neither cut short nor partly written over before
    // the refusal.
    EXPECT_EQ(bytes_of(path), before);
}

// The seed was made from the layout written at the top of the reader, by
// hand: it loads, so the layout said is the layout read.  Every other file
// the fuzzer kept loads or is refused, without a fault.
TEST(PlanFile, TheFuzzersCorpusLoadsOrIsRefused) {
    // CORPUS_DIR is a macro that has to be defined when this is compiled.
    const std::filesystem::path corpus(CORPUS_DIR);
    if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus";
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        syncing::Plan plan;
        // Each file is read, whatever its name. For all but the seed any status will do, and only
        // a crash or a sanitizer's report would fail the test.
        const syncing::PlanReadResult read = syncing::read_plan_file(entry.path().string(), &plan);
        if (entry.path().filename() != "three-actions.tvp") continue;
        ASSERT_EQ(read.status, syncing::PlanRead::Loaded) << read.reason;
        // Guards the indexes used below.
        ASSERT_EQ(plan.actions.size(), 3u);
        EXPECT_EQ(plan.actions[1].kind, syncing::ActionKind::Case);
        EXPECT_EQ(plan.actions[1].from, "d/f");
        EXPECT_EQ(plan.actions[2].reason, "newer on the slave");
        EXPECT_EQ(plan.options.max_delete.value, 50u);
        // Together with the 50 above: half of the slave's files, where sample_plan() has a plain
        // count. The two files cover both forms of the limit.
        EXPECT_TRUE(plan.options.max_delete.percent);
    }
}

}  // namespace
