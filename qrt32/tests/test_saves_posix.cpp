// What only a POSIX system can show a save: a FIFO named as one of our
// temporaries is neither waited on nor removed, a target that is no regular
// file (a FIFO, a device) is refused, never replaced by one, and a read-only
// file system is named as one.
#include "test_support.h"
#include "temp_tree.h"
#include "platform/platform.h"
#include "platform/test_seams.h"

#include <dirent.h>
#include <fcntl.h>
#include <functional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SavesPosix, AFifoNamedAsATemporaryStopsNothing) {
    AllClientDone();
    test_tree::TempTree tree;
    const std::string list = (tree.root() / "list.db").string();
    ASSERT_EQ(qrt_test::define(7, "T", {"Number"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(7, "T", TB_OPEN_NEW), 0);
    ASSERT_EQ(::mkfifo((list + ".~3-0").c_str(), 0600), 0);
    std::vector<char> buffer(list.begin(), list.end());
    buffer.push_back('\0');
    EXPECT_EQ(SaveTable(7, "T", buffer.data()), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(list + ".~3-0"));
    AllClientDone();
}

// Renaming over a FIFO or a device would put a regular file in its place;
// the save is refused as one over a directory is.
TEST(SavesPosix, ATargetThatIsNoRegularFileIsRefusedAndKept) {
    AllClientDone();
    test_tree::TempTree tree;
    const std::string fifo = (tree.root() / "pipe.db").string();
    ASSERT_EQ(qrt_test::define(7, "T", {"Number"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(7, "T", TB_OPEN_NEW), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<char> buffer(fifo.begin(), fifo.end());
    buffer.push_back('\0');
    EXPECT_EQ(SaveTable(7, "T", buffer.data()), -5);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    AllClientDone();
}

// The answers of saves made on a file system mounted read-only, one with a
// file to replace and one without, in a child of a mount namespace of its
// own (so that nothing outside the test sees the mount); empty when this
// machine gives no such namespace.
std::vector<int32_t> saves_on_a_read_only_file_system(const std::string &mount_point) {
    int answers[2];
    if (::pipe(answers) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answers[0]);
        const bool mounted =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tarvik-test", mount_point.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted) ::_exit(77);
        std::ofstream(mount_point + "/old.db") << "old";
        if (::mount(nullptr, mount_point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(77);
        for (const char *name : {"/old.db", "/new.db"}) {
            std::string target = mount_point + name;
            const int32_t answer = SaveTable(7, "T", &target[0]);
            if (::write(answers[1], &answer, sizeof answer) != sizeof answer) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(answers[1]);
    std::vector<int32_t> found;
    int32_t answer;
    while (::read(answers[0], &answer, sizeof answer) == sizeof answer) found.push_back(answer);
    ::close(answers[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? found : std::vector<int32_t>();
}

// Not "access denied": the file and its directory would let us write, the
// file system will not (the system's "write protected", 19).
TEST(SavesPosix, AReadOnlyFileSystemAnswersItsOwnCause) {
    AllClientDone();
    test_tree::TempTree tree;
    tree.dir("mounted");
    ASSERT_EQ(qrt_test::define(7, "T", {"Number"}, {"WORD"}), 0);
    ASSERT_EQ(OpenTable(7, "T", TB_OPEN_NEW), 0);
    const std::vector<int32_t> answers = saves_on_a_read_only_file_system((tree.root() / "mounted").string());
    AllClientDone();
    if (answers.empty()) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(answers, (std::vector<int32_t>{-19, -19}));
}

// Runs `job` in a child process as a user who is not root (nobody, when we
// are root: root opens every file whatever its mode), in `directory`, made
// that user's; answers the job's exit code, 77 when no such user can be had.
constexpr uid_t kNobody = 65534;
int as_plain_user(const std::string &directory, const std::function<int()> &job) {
    const bool root = ::geteuid() == 0;
    if (root && ::chown(directory.c_str(), kNobody, kNobody) != 0) return 77;
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(77);
        ::_exit(job());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::vector<std::string> entries(const std::string &directory) {
    std::vector<std::string> found;
    if (DIR *listing = ::opendir(directory.c_str())) {
        while (struct dirent *entry = ::readdir(listing))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") found.push_back(entry->d_name);
        ::closedir(listing);
    }
    return found;
}

int32_t save_table(const std::string &target) {
    std::string path = target;
    return SaveTable(7, "T", &path[0]);
}

// A write-only target (0200, or 0020: its owner may not even write it) of a
// user who is not root, on a file system without unnamed files: the killed
// save's temporary must not take a mode that keeps the next save from
// knowing its writer is gone.
TEST(SavesPosix, AKilledSaveOfAWriteOnlyTargetLeavesNothingAfterTheNextSave) {
    for (const mode_t mode : {0200, 0020}) {
        SCOPED_TRACE(mode);
        AllClientDone();
        test_tree::TempTree tree;
        tree.dir("mine");
        const std::string directory = (tree.root() / "mine").string(), target = directory + "/list.db";
        const int code = as_plain_user(directory, [&] {
            platform::use_named_temporaries(true);
            if (qrt_test::define(7, "T", {"Number"}, {"WORD"}) != 0 || OpenTable(7, "T", TB_OPEN_NEW) != 0) return 1;
            if (save_table(target) != 0 || ::chmod(target.c_str(), mode) != 0) return 2;
            const pid_t killed = ::fork();
            if (killed == 0) {
                platform::kill_at_write(2);
                save_table(target);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(killed, &status, 0);
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return 3;
            if (entries(directory).size() != 2) return 4;  // the target and the killed save's temporary
            // And the debris of an earlier program, which gave its temporary the
            // final mode at once (one its owner can still open).
            if (mode & S_IWUSR) {
                const int debris = ::open((target + ".~1f-0").c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
                if (debris < 0 || ::fchmod(debris, mode) != 0) return 8;
                ::close(debris);
            }
            if (save_table(target) != 0) return 5;
            struct stat st;
            if (::stat(target.c_str(), &st) != 0 || (st.st_mode & 07777) != mode) return 7;
            return entries(directory) == std::vector<std::string>{"list.db"} ? 0 : 6;
        });
        AllClientDone();
        if (code == 77) GTEST_SKIP() << "no user but root to be had here";
        EXPECT_EQ(code, 0) << "1 no table, 2 no first save, 3 not killed, 4 no temporary, 5 no next save, "
                              "6 a temporary is still there, 7 the mode is lost, 8 no debris";
        EXPECT_EQ(entries(directory), std::vector<std::string>{"list.db"});
    }
}

// Another user's temporary, which this user can neither open nor (in a
// directory with the sticky bit, as /tmp has) remove: nobody can tell
// whether its writer is still at work, so it stays; the save goes on and
// names it once.
TEST(SavesPosix, AnotherUsersTemporaryIsNamedOnceAndStopsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's file here";
    AllClientDone();
    test_tree::TempTree tree;
    tree.dir("shared");
    const std::string directory = (tree.root() / "shared").string(), target = directory + "/list.db";
    const std::string theirs = target + ".~2f-0";
    const int made = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    const int code = as_plain_user(directory, [&] {
        platform::use_named_temporaries(true);
        if (qrt_test::define(7, "T", {"Number"}, {"WORD"}) != 0 || OpenTable(7, "T", TB_OPEN_NEW) != 0) return 1;
        if (::chmod(directory.c_str(), 01777) != 0) return 2;
        if (save_table(target) != 0) return 3;
        if (platform::kept_temporaries() != std::vector<std::string>{theirs}) return 4;
        if (save_table(target) != 0) return 5;
        return platform::kept_temporaries().empty() ? 0 : 6;
    });
    AllClientDone();
    if (code == 77) GTEST_SKIP() << "no user but root to be had here";
    EXPECT_EQ(code, 0) << "1 no table, 2 no sticky bit, 3 no save, 4 not named, 5 no next save, 6 named twice";
    std::vector<std::string> found = entries(directory);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"list.db", "list.db.~2f-0"}));
}

}  // namespace
