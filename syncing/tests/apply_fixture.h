// A master and a slave under a scratch tree, and plans of them made by hand
// from what is on the disk, for the tests of apply.
#ifndef SYNCING_TESTS_APPLY_FIXTURE_H
#define SYNCING_TESTS_APPLY_FIXTURE_H

#include "platform/platform.h"
#include "syncing/syncing.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace apply_test {

namespace fs = std::filesystem;

constexpr int64_t kOld = 1500000000, kNew = 1600000000;

class ApplyTest : public ::testing::Test {
public:  // the tables of cases reach in from outside the test body
    ApplyTest() {
        tree.dir("master");
        tree.dir("slave");
        master = (tree.root() / "master").string();
        slave = (tree.root() / "slave").string();
        plan.master_root = master;
        plan.slave_root = slave;
        plan.master.exists = plan.slave.exists = true;
        plan.master.files = plan.slave.files = 1000;  // no side is "empty", no deletion too many
    }

    static std::string native(const std::string &root, const std::string &relative) {
        return (fs::path(root) / fs::path(relative).make_preferred()).string();
    }
    void put(const std::string &root, const std::string &relative, const std::string &bytes, int64_t time) {
        fs::path path = fs::path(root) / fs::path(relative).make_preferred();
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        platform::set_file_times(path.string().c_str(), time, time);
    }
    static std::string bytes_of(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<none>";
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string slave_bytes(const std::string &relative) const { return bytes_of(native(slave, relative)); }
    static syncing::FileState state_of(const std::string &path) {
        const platform::PathStatus status = platform::path_status(path.c_str());
        syncing::FileState state;
        state.exists = status.kind != platform::PathKind::Failure;
        if (status.kind == platform::PathKind::Regular) {
            state.size = status.size;
            state.mtime = status.modified;
        }
        return state;
    }
    // An action planned against the disk as it is now.
    size_t add(syncing::ActionKind kind, const std::string &relative) {
        syncing::Action action;
        action.kind = kind;
        action.path = relative;
        if (kind == syncing::ActionKind::Copy || kind == syncing::ActionKind::Update)
            action.source = state_of(native(master, relative));
        if (kind != syncing::ActionKind::Mkdir) action.target = state_of(native(slave, relative));
        plan.actions.push_back(action);
        return plan.actions.size() - 1;
    }
    // A COPY or an UPDATE of relative, the two files made first.
    size_t copy_of(const std::string &relative, const std::string &new_bytes, const char *old_bytes = nullptr) {
        put(master, relative, new_bytes, kNew);
        if (old_bytes) put(slave, relative, old_bytes, kOld);
        return add(old_bytes ? syncing::ActionKind::Update : syncing::ActionKind::Copy, relative);
    }

    int32_t apply() {
        results.clear();
        syncing::ApplyOptions options;
        options.stop = &stop;
        options.on_result = [this](size_t index, const syncing::ActionResult &result) { results[index] = result; };
        return syncing::apply_plan(plan, options, &report, &start_cause);
    }
    syncing::Outcome outcome(size_t index) const {
        auto found = results.find(index);
        return found == results.end() ? syncing::Outcome::NotDone : found->second.outcome;
    }
    std::string cause(size_t index) const {
        auto found = results.find(index);
        return found == results.end() ? "<no result>" : found->second.cause;
    }

    // Every name under the slave but its backup folder, '/' between parts.
    std::vector<std::string> slave_names() const {
        std::vector<std::string> names;
        for (auto it = fs::recursive_directory_iterator(slave); it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = fs::relative(it->path(), slave).generic_string();
            if (name == syncing::kBackupFolder) it.disable_recursion_pending();
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The files of this run's backup folder, relative to it, with their bytes.
    std::map<std::string, std::string> backups() const {
        std::map<std::string, std::string> found;
        if (report.backup_folder.empty()) return found;
        for (auto &entry : fs::recursive_directory_iterator(report.backup_folder))
            if (entry.is_regular_file())
                found[fs::relative(entry.path(), report.backup_folder).generic_string()] = bytes_of(entry.path().string());
        return found;
    }

    test_tree::TempTree tree;
    std::string master, slave;
    syncing::Plan plan;
    std::atomic<bool> stop{false};
    syncing::ApplyReport report;
    std::string start_cause;
    std::map<size_t, syncing::ActionResult> results;
};

}  // namespace apply_test

#endif
