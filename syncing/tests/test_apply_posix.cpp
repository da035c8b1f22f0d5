// What only POSIX shows an apply: a child process killed at each moment of
// a run, and links any user may make.
#include "apply_fixture.h"
#include "platform/test_seams.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

using apply_test::ApplyTest;
using apply_test::kNew;
using apply_test::kOld;
using syncing::ActionKind;
using syncing::Outcome;
namespace fs = std::filesystem;

// A run killed at its k-th write, for every k through the whole run: each
// target is then its old or its new content whole, and the next run
// finishes with nothing of the run's own left over.
TEST_F(ApplyTest, AKilledRunLeavesEveryFileWholeAndTheNextOneFinishes) {
    constexpr int kFiles = 40;
    const auto name = [](int i) { return "d" + std::to_string(i % 4) + "/f" + std::to_string(i); };
    const auto old_bytes = [](int i) { return std::string(100 + i, 'o'); };
    const auto new_bytes = [](int i) { return std::string(200 + i, 'n'); };
    const auto set_up_slave = [&] {
        fs::remove_all(slave);
        for (int i = 0; i < kFiles; ++i)
            if (i % 2) put(slave, name(i), old_bytes(i), kOld);
            else fs::create_directories(fs::path(native(slave, name(i))).parent_path());
    };
    set_up_slave();
    for (int i = 0; i < kFiles; ++i) {
        put(master, name(i), new_bytes(i), kNew);
        add(i % 2 ? ActionKind::Update : ActionKind::Copy, name(i));
    }
    int killed = 0;
    for (int k = 1; k <= 200; ++k) {
        set_up_slave();
        const pid_t child = ::fork();
        if (child == 0) {
            platform::use_named_temporaries(true);  // so that a kill leaves debris to clear
            platform::kill_at_write(k);
            apply();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killed;
        else ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k;
        for (int i = 0; i < kFiles; ++i) {
            const std::string now = slave_bytes(name(i));
            ASSERT_TRUE(now == new_bytes(i) || now == (i % 2 ? old_bytes(i) : "<none>")) << "kill " << k << " " << name(i);
        }
        ASSERT_EQ(apply(), syncing::kApplied) << k << " " << start_cause;
        ASSERT_EQ(report.not_done, 0u) << k;
        for (int i = 0; i < kFiles; ++i) ASSERT_EQ(slave_bytes(name(i)), new_bytes(i)) << k;
        std::vector<std::string> expected = {".tarvik-backup", "d0", "d1", "d2", "d3"};
        for (int i = 0; i < kFiles; ++i) expected.push_back(name(i));
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(slave_names(), expected) << "kill " << k;
    }
    EXPECT_GT(killed, kFiles);  // the kills reached far into the run
}

// Links are never written through: a slave file or a directory on its way
// that became a link since the plan leaves the action undone.
TEST_F(ApplyTest, ALinkThatAppearedSinceThePlanIsNotWrittenThrough) {
    const std::string outside = (tree.root() / "outside").string();
    fs::create_directories(outside);
    put(outside, "f.txt", "old", kOld);  // just as the slave's files were planned: only the link tells
    copy_of("file_link.txt", "new", "old");
    copy_of("dir/f.txt", "new", "old");
    put(slave, "gone_link.txt", "old", kOld);
    add(ActionKind::Delete, "gone_link.txt");
    fs::remove(native(slave, "file_link.txt"));
    fs::create_symlink(fs::path(outside) / "f.txt", native(slave, "file_link.txt"));
    fs::remove_all(native(slave, "dir"));
    fs::create_directory_symlink(outside, native(slave, "dir"));
    fs::remove(native(slave, "gone_link.txt"));
    fs::create_symlink(fs::path(outside) / "f.txt", native(slave, "gone_link.txt"));
    ASSERT_EQ(apply(), syncing::kApplied) << start_cause;
    for (size_t i = 0; i < plan.actions.size(); ++i) EXPECT_EQ(outcome(i), Outcome::Changed) << i << " " << cause(i);
    EXPECT_EQ(bytes_of(native(outside, "f.txt")), "old");
    EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "f.txt");
    EXPECT_TRUE(fs::is_symlink(native(slave, "gone_link.txt")));
}

namespace {

bool write_whole(const char *path, const std::string &text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Makes this (single-threaded, forked) process root of a user namespace of
// its own and mounts a small tmpfs at `directory`: false where the system
// does not allow it.
bool mount_small_tmpfs(const std::string &directory, const char *size) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    write_whole("/proc/self/setgroups", "deny");
    if (!write_whole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write_whole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    return ::mount("tarvik-test", directory.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

}  // namespace

// A real file system that fills up: the run stops at the file that did not
// fit, its temporary gone and its target never made, the rest not done.
TEST_F(ApplyTest, ARealFullFileSystemStopsAtTheFile) {
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i) copy_of("f" + std::to_string(i), std::string(64 << 10, 'a' + i));
    plan.options.force = true;  // the plan needs more room than the slave has: that is the point
    const pid_t child = ::fork();
    if (child == 0) {
        if (!mount_small_tmpfs(slave, "256k")) ::_exit(77);
        if (apply() != syncing::kApplied) ::_exit(1);
        if (!report.disk_full) ::_exit(2);
        size_t full = 0;
        while (full < plan.actions.size() && outcome(full) == Outcome::Done) ++full;
        // A batch's copies are written side by side, so the file that finds
        // the disk full may be the first one of the plan.
        if (full >= plan.actions.size()) ::_exit(3);
        if (outcome(full) != Outcome::Failed || results[full].code != -platform::kDiskFullError) ::_exit(4);
        for (size_t i = full + 1; i < plan.actions.size(); ++i)
            if (outcome(i) != Outcome::NotDone) ::_exit(5);
        std::vector<std::string> expected = {".tarvik-journal"};
        for (size_t i = 0; i < full; ++i) expected.push_back(plan.actions[i].path);
        std::sort(expected.begin(), expected.end());
        if (slave_names() != expected) ::_exit(6);  // no temporary, no part of a file
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user namespace with a mount of its own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 did not start, 2 no full disk, 3 all done, 4 the stop is no "
                                         "full disk, 5 an action after it ran, 6 something was left over";
}
