// Runs a program as a child process with pipes on its stdin and stdout: the staged vksim for the
// process-level tests of the simulators' servers, or another staged program beside it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace simtest {

// The staged program folder's path of `name`.
inline std::string StagedProgram(const std::string& name)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return std::string(stage ? stage : "stage") + "/bin/" + name;
}

class SpawnedProgram {
public:
    SpawnedProgram(const std::string& program, const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> all { program };
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;
    ~SpawnedProgram()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_in);
        ::close(m_out);
    }

    bool Started() const { return m_pid > 0; }
    void Write(const std::string& text) { [[maybe_unused]] auto n = ::write(m_in, text.data(), text.size()); }
    // The end of its standard input.
    void CloseInput()
    {
        ::close(m_in);
        m_in = -1;
    }

    // A line of stdout without its line feed; empty at the end or after the time-out.
    std::string ReadLine(std::chrono::milliseconds wait = std::chrono::seconds(5))
    {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + wait;
        char c;
        while (std::chrono::steady_clock::now() < until) {
            pollfd p { m_out, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if (::read(m_out, &c, 1) != 1 || c == '\n')
                break;
            line.push_back(c);
        }
        return line;
    }

    // Killed at once, as a crash would end it.
    void Kill()
    {
        if (m_pid <= 0 || m_reaped)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_reaped = true;
    }

    // The exit code, or -1 when the process did not end within the time-out.
    int Wait(std::chrono::milliseconds wait = std::chrono::seconds(5))
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }

private:
    pid_t m_pid { -1 };
    int m_in { -1 };
    int m_out { -1 };
    bool m_reaped { false };
};

class SpawnedVksim : public SpawnedProgram {
public:
    explicit SpawnedVksim(const std::vector<std::string>& args) : SpawnedProgram(StagedProgram("vksim"), args) {}
};

inline int ReadPortFile(const std::string& path)
{
    std::ifstream file(path);
    int port = 0;
    file >> port;
    return port;
}

}  // namespace simtest
