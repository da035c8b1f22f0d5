// The plan of chosen findings, from sides kept as the dialogs keep them:
// names in upper case, directories relative to the roots.
#include "syncing/syncing.h"

#include "compare/scan.h"
#include "platform/platform.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each file gets this one time unless a caller passes another, so Grown.Dat differs between the
// two sides by size alone, 11 bytes against 5.
constexpr int64_t kTime = 1600000000;

// A tree on disk and the records of its scan. Files go in first, then scan() runs once: chosen()
// looks only at the records, and a second scan would append every file again.
struct Side {
    test_tree::TempTree tree;
    std::vector<compare::FileRecord> records;

    void file(const std::string &path, const std::string &bytes, int64_t time = kTime) {
        tree.file(path, bytes);
        const std::string full = (tree.root() / fs::path(path).make_preferred()).string();
        // The time is set after the bytes are written, since writing would move it to the present.
        ASSERT_TRUE(platform::set_file_times(full.c_str(), time, time)) << path;
    }
    // As a dialog's scan lists the tree: upper case, no found forms.
    void scan() {
        compare::FileList list;
        compare::ScanSettings settings;
        settings.table = "MASTER";
        settings.relative_paths = true;
        // The list lives only as long as this function, so its records are copied out below.
        settings.list = &list;
        compare::Scan(settings).run({tree.root_text()});
        // Records are numbered from 1 to size(), not from 0.
        for (uint32_t p = 1; p <= list.size(); ++p) records.push_back(list.record(p));
    }
    // Finds a record by exact text, so the directory needs its upper case and both backslashes,
    // "\\DOCS\\", and the root is a lone "\\".
    compare::FileRecord chosen(const char *directory, const char *name) const {
        for (const compare::FileRecord &r : records)
            if (std::strcmp(r.szPath, directory) == 0 && std::strcmp(r.szFileName, name) == 0) return r;
        // An ASSERT would return without a value, which this function can't do, so the failure is
        // noted and an empty record goes back.
        ADD_FAILURE() << directory << name << " not scanned";
        return compare::FileRecord();
    }
};

// One line per action in the plan's order, so a comparison checks the order as well as the
// contents. Only a SKIP carries its reason.
std::vector<std::string> lines_of(const syncing::Plan &plan) {
    std::vector<std::string> lines;
    for (const syncing::Action &a : plan.actions)
        lines.push_back(std::string(syncing::action_word(a.kind)) + " " + a.path +
                        (a.kind == syncing::ActionKind::Skip ? " (" + a.reason + ")" : ""));
    return lines;
}

// Makes a plan from the records handed in, while the facts count the whole scan: one chosen file
// still stands against all the files its side holds.
syncing::Plan plan_of(Side &master, Side &slave, std::vector<compare::FileRecord> chosen_master,
                      std::vector<compare::FileRecord> chosen_slave, syncing::Mode mode = syncing::Mode::Update) {
    syncing::ChosenInput input;
    input.master_root = master.tree.root_text();
    input.slave_root = slave.tree.root_text();
    input.master = std::move(chosen_master);
    input.slave = std::move(chosen_slave);
    input.master_facts = {true, master.records.size(), 0};
    input.slave_facts = {true, slave.records.size(), 0};
    input.options.mode = mode;
    syncing::Plan plan;
    EXPECT_EQ(syncing::make_chosen_plan(input, &plan), 0);
    return plan;
}

// Docs and docs differ in case on purpose: whether they are one directory depends on the disk.
// Other.txt and Left.txt are there to show that what nobody chose stays out of the plan.
struct Trees {
    Side master, slave;
    Trees() {
        master.file("Docs/Read Me.txt", "new text");
        master.file("Docs/Other.txt", "other");
        master.file("Grown.Dat", "grown bytes");
        slave.file("Grown.Dat", "grown");
        slave.file("docs/Extra.TXT", "extra");
        slave.file("Left.txt", "left");
        master.scan();
        slave.scan();
    }
};

// Only what was chosen, under the names the disk has, directories too.
TEST(ChosenPlan, ActsOnTheChosenFilesUnderTheirNamesOnDisk) {
    Trees t;
    // Read Me.txt is chosen on the master alone and becomes a COPY. Grown.Dat is chosen on both
    // sides and becomes an UPDATE.
    const syncing::Plan copy = plan_of(t.master, t.slave,
                                       {t.master.chosen("\\DOCS\\", "READ ME.TXT"), t.master.chosen("\\", "GROWN.DAT")},
                                       {t.slave.chosen("\\", "GROWN.DAT")});
    // Where the disk ignores case, the slave's docs already serves as Docs and no MKDIR is due.
    // Elsewhere Docs is absent on the slave and has to be made.
    const bool folds = platform::same_file((t.slave.tree.root() / "docs").string().c_str(),
                                           (t.slave.tree.root() / "Docs").string().c_str());
    if (folds)
        EXPECT_EQ(lines_of(copy), (std::vector<std::string>{"UPDATE Grown.Dat", "COPY Docs/Read Me.txt"}));
    else
        EXPECT_EQ(lines_of(copy), (std::vector<std::string>{"MKDIR Docs", "UPDATE Grown.Dat", "COPY Docs/Read Me.txt"}));

    // Left.txt is missing from the master too, but mirroring deletes only the chosen Extra.TXT.
    const syncing::Plan removal =
        plan_of(t.master, t.slave, {}, {t.slave.chosen("\\DOCS\\", "EXTRA.TXT")}, syncing::Mode::Mirror);
    EXPECT_EQ(lines_of(removal), std::vector<std::string>{"DELETE docs/Extra.TXT"});
}

// A file gone since the compare keeps its record's name, and applying
// refuses it as changed rather than copying anything.
TEST(ChosenPlan, AFileGoneSinceTheCompareIsRefusedAsChanged) {
    Trees t;
    // The scan ran while Trees was built, so the record outlives the file.
    fs::remove(t.master.tree.root() / "Docs" / "Other.txt");
    const syncing::Plan plan = plan_of(t.master, t.slave, {t.master.chosen("\\DOCS\\", "OTHER.TXT")}, {});
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(plan.actions.empty());
    // The copy is taken from the end because a MKDIR may stand before it.
    const syncing::Action &copy = plan.actions.back();
    ASSERT_EQ(copy.kind, syncing::ActionKind::Copy);
    EXPECT_EQ(copy.path, "DOCS/OTHER.TXT");

    syncing::ApplyOptions options;
    // Starting at NotDone means an action that was never reported can't pass for one refused as
    // Changed.
    std::vector<syncing::Outcome> outcomes(plan.actions.size(), syncing::Outcome::NotDone);
    options.on_result = [&](size_t index, const syncing::ActionResult &result) { outcomes[index] = result.outcome; };
    syncing::ApplyReport report;
    std::string cause;
    // One refused action doesn't fail the run: apply_plan still returns kApplied, and the refusal
    // shows in that action's outcome.
    ASSERT_EQ(syncing::apply_plan(plan, options, &report, &cause), syncing::kApplied) << cause;
    EXPECT_EQ(outcomes.back(), syncing::Outcome::Changed);
    // Both spellings are tried, since a disk that tells case apart could hold the file under
    // either directory.
    EXPECT_FALSE(fs::exists(t.slave.tree.root() / "DOCS" / "OTHER.TXT"));
    EXPECT_FALSE(fs::exists(t.slave.tree.root() / "Docs" / "OTHER.TXT"));
}

}  // namespace
