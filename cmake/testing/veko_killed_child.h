// A child process that runs a body until it is killed with SIGKILL at a chosen instant, for the
// tests that check what a killed writer leaves behind. The child dies with the test, however the
// test ends; the pause counts from the child's start, however long the machine takes to run it.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vekotest {

// False when no child could be started. `body` runs in the child and must not return.
inline bool KillChildAfter(useconds_t pauseUs, const std::function<void()>& body)
{
    int started[2];
    if (::pipe(started) != 0) return false;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        ::close(started[0]);
        (void)!::write(started[1], "s", 1);
        body();
        ::_exit(0);
    }
    ::close(started[1]);
    char mark = 0;
    (void)!::read(started[0], &mark, 1);
    ::close(started[0]);
    ::usleep(pauseUs);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return true;
}

}  // namespace vekotest
