// The single-instance name across real processes: helper copies of instance_probe.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/sync.h"

namespace fs = std::filesystem;

namespace {

// Starts instance_probe processes and talks to them through files named after their pids in one
// folder per test process. Removing the folder in TearDown also ends helpers still waiting, since
// they watch for it.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("instance_lock_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);  // children inherit it
        m_probe = fs::canonical("/proc/self/exe").parent_path() / "instance_probe";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Fits the modes "hold" and "spawn", which take the name before the folder; "idle" expects the
    // folder first.
    int Start(const char* mode)
    {
        return platform::SpawnProcess(m_probe, { m_probe, mode, m_name, m_folder });
    }

    // Polls for about ten seconds, then returns an empty text, which fails the caller's
    // comparison. The helper renames its finished file into place, so a file that exists is
    // complete.
    std::string ReadWhenThere(int pid, const char* suffix)
    {
        const fs::path file = m_folder / (std::to_string(pid) + suffix);
        for (int i = 0; i < 2000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string text;
        std::ifstream(file) >> text;
        return text;
    }

    // Returns only after the process has ended, so a Start that follows does not race with its
    // exit.
    void Stop(int pid)
    {
        std::ofstream(m_folder / (std::to_string(pid) + ".stop"));
        int code = -1;
        ASSERT_TRUE(platform::WaitProcess(pid, INFINITE, code));
        EXPECT_EQ(code, 0);
    }

    fs::path m_folder;
    fs::path m_probe;
    std::string m_name { "0123456789ABCDEF0123456789ABCDEF" };
};

}  // namespace

TEST_F(InstanceLockTest, NameLivesWhileAnyCopyRuns)
{
    const int first = Start("hold");
    ASSERT_GT(first, 0);
    EXPECT_EQ(ReadWhenThere(first, ".out"), "new");
    const int second = Start("hold");
    EXPECT_EQ(ReadWhenThere(second, ".out"), "taken");
    Stop(first);
    // The copy that first took the name is gone, but the second still runs, so the name must stay
    // taken.
    const int third = Start("hold");
    EXPECT_EQ(ReadWhenThere(third, ".out"), "taken");
    Stop(second);
    Stop(third);
    const int fourth = Start("hold");
    EXPECT_EQ(ReadWhenThere(fourth, ".out"), "new");
    Stop(fourth);
}

TEST_F(InstanceLockTest, SpawnedChildDoesNotHoldTheName)
{
    const int parent = Start("spawn");
    ASSERT_EQ(ReadWhenThere(parent, ".out"), "new");
    // The helper writes .child before .out, so the pid is already there.
    const int child = std::stoi(ReadWhenThere(parent, ".child"));
    Stop(parent);
    // The child is still running, but it never had the lock file open.
    ASSERT_EQ(::kill(child, 0), 0);
    const int next = Start("hold");
    EXPECT_EQ(ReadWhenThere(next, ".out"), "new");
    Stop(next);
    // The idle child was started by the helper, not by this process, so it is told to stop but
    // cannot be waited for here.
    std::ofstream(m_folder / (std::to_string(child) + ".stop"));
}

TEST_F(InstanceLockTest, SameProcessSeesItsOwnNameUntilTheLastHandleCloses)
{
    const std::wstring name = L"InstanceLockTest.Own";
    HANDLE a = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_TRUE(a);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE b = CreateMutexW(nullptr, TRUE, name.c_str());
    // The error code is read right after the call, before another call can replace it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(a);
    CloseHandle(b);
    HANDLE c = CreateMutexW(nullptr, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(c);
}
