#pragma once
// Runs a check in a child process that cannot write where file permissions forbid it. Tests
// run as root in CI, and root writes through any permission bits; the child of a root process
// gives up root for the "nobody" account first, so read-only files and folders behave as they
// do for a phone app. The folders the child reads must be readable by everyone.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace eng::testing {

// Runs `check` (which uses gtest assertions) in a child; true when the child ran it without a
// failure. The child's failures are printed by the child.
inline bool run_unprivileged(const std::function<void()>& check) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(3);
        }
        check();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng::testing
