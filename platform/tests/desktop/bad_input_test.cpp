// What the display or the program may get wrong: odd window sizes and places, input for
// windows already gone, and the display closing under a running program.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <string>

#include "desktop_fixture.h"

namespace {

using namespace desktoptest;

using DesktopBadInputTest = DesktopTest;

TEST_F(DesktopBadInputTest, OddSizesAndPlacesNeitherCrashNorShowAnEmptyWindow)
{
    struct Case {
        RECT r;
        bool shown;
    };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, false },               // 0 x 0: nothing to show
        { { 100, 100, 100, 300 }, false },       // no width
        { { -500, -400, -300, -200 }, true },    // off screen
        { { 5000, 5000, 5100, 5100 }, true },    // beyond the screen
        { { -10, -10, 2500, 1500 }, true },      // larger than the screen
    };
    for (const auto& c : cases) {
        HWND w = MakeTop(WS_POPUP | WS_VISIBLE, c.r.left, c.r.top, c.r.right - c.r.left, c.r.bottom - c.r.top);
        if (c.shown) {
            EXPECT_TRUE(WaitShownAtItsRectangle(w)) << c.r.left << "," << c.r.top;
        } else {
            PumpUntil([] { return false; }, 100);
            EXPECT_EQ(platform::desktop::NativeWindowOf(w), 0u);
        }
        // Growing from nothing shows it after all.
        SetWindowPos(w, HWND(), 50, 50, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(WaitShownAtItsRectangle(w));
        DestroyWindow(w);
    }
}

TEST_F(DesktopBadInputTest, InputForAWindowDestroyedMeanwhileIsDropped)
{
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, 400, 400, 200, 100);
    ASSERT_TRUE(WaitShownAtItsRectangle(w));
    // The clicks reach the X server while the window still shows, and us after it has gone.
    m_x.Move(450, 450);
    m_x.Button(1, true);
    m_x.Button(1, false);
    m_x.Tap(0x61 /* a */);
    DestroyWindow(w);
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(platform::desktop::NativeWindowOf(w), 0u);
}

// An X server of the test's own, which it can take away.
struct OwnServer {
    pid_t pid { -1 };
    std::string display;

    OwnServer()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            // The server ends with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Read to the end of the line; the pipe stays open while the server lives.
        m_pipe = fds[0];
        std::string number;
        char c;
        while (read(m_pipe, &c, 1) == 1 && c != '\n') number += c;
        if (!number.empty()) display = ":" + number;
    }
    void Kill()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (m_pipe >= 0) close(m_pipe);
        m_pipe = -1;
    }
    int m_pipe { -1 };
    ~OwnServer() { Kill(); }
};

TEST_F(DesktopBadInputTest, DisplayClosingEndsTheProgramAsWmQuitDoes)
{
    OwnServer server;
    ASSERT_FALSE(server.display.empty());
    FILE* probe = popen(("DISPLAY=" + server.display + " " + DISPLAY_PROBE + " 2>/dev/null").c_str(), "r");
    ASSERT_TRUE(probe);
    char line[32] {};
    ASSERT_TRUE(std::fgets(line, sizeof line, probe));
    EXPECT_STREQ(line, "shown\n");
    server.Kill();
    auto rest = std::async(std::launch::async, [&] {
        std::string out;
        char buf[32];
        while (std::fgets(buf, sizeof buf, probe)) out += buf;
        return out;
    });
    ASSERT_EQ(rest.wait_for(std::chrono::milliseconds(kDeadlineMs)), std::future_status::ready);
    EXPECT_EQ(rest.get(), "quit\n");
    const int status = pclose(probe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
