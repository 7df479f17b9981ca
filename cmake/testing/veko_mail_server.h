// The staged `vksim smtp` on a port of its own with a JSON log in `log`; control lines go to its
// input and wait for its answer. It ends when its input closes (the object's end). Test thread
// only; POSIX.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace vekotest {

// The staged vksim: VEKO_STAGE_DIR's (which the test runner sets), else the build's "stage".
inline std::filesystem::path StagedVksim()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return std::filesystem::path(stage ? stage : "stage") / "bin" / "vksim";
}

class MailServer {
public:
    // `program` is the staged vksim; `args` follow "smtp --port 0 --log-json <log>".
    MailServer(const std::filesystem::path& program, std::filesystem::path logFile, const std::vector<std::string>& args = {})
        : log(std::move(logFile))
    {
        std::vector<std::string> all { program.string(), "smtp", "--port", "0", "--log-json", log.string() };
        all.insert(all.end(), args.begin(), args.end());
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string ready = ReadLine();
        if (ready.rfind("READY smtp ", 0) == 0) port = std::atoi(ready.c_str() + 11);
    }
    ~MailServer()
    {
        if (m_in >= 0) ::close(m_in);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    bool Control(const std::string& line)
    {
        const std::string text = line + "\n";
        if (::write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return ReadLine() == "DONE " + line;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : Lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    int port { 0 };
    std::filesystem::path log;

private:
    std::string ReadLine()
    {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char c;
        while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
            pollfd p { m_out, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::read(m_out, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t m_pid { -1 };
    int m_in { -1 };
    int m_out { -1 };
};

}  // namespace vekotest
