// What only a POSIX system can show a save: a FIFO named as one of our
// temporaries is neither waited on nor removed, a target that is no regular
// file (a FIFO, a device) is refused, never replaced by one, and a read-only
// file system is named as one.
#include "test_support.h"
#include "temp_tree.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sched.h>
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

}  // namespace
