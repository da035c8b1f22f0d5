// Root reads and writes everything whatever the permissions say, so the tests
// of what a user may not do run their body in a child process that has become
// the user nobody when the tests run as root.  POSIX only.
#ifndef COMPARE_TESTS_UNPRIVILEGED_H
#define COMPARE_TESTS_UNPRIVILEGED_H

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <type_traits>

namespace posix_fixture {

constexpr uid_t kNobody = 65534;

// Runs body in a child process, as nobody when this one is root, and hands
// back what it answered; false when the child could not run or drop its rights.
template <typename Answer>
bool run_unprivileged(const std::function<Answer()> &body, Answer &answer) {
    static_assert(std::is_trivially_copyable<Answer>::value, "the answer crosses a pipe");
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(pipe_ends[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        Answer result = body();
        bool sent = ::write(pipe_ends[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipe_ends[1]);
    bool got = ::read(pipe_ends[0], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace posix_fixture

#endif
