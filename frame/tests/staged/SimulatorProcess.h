// A simulator (`vksim MODE ...`) run as its own program for the tests: its control lines go to
// its standard input, its standard output to a file, where its "DONE line" or "ERROR line"
// answers are read. Ended with its input and, failing that, killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace frametest {

class SimulatorProcess {
public:
    // `arguments`: the program's path first.
    SimulatorProcess(std::vector<std::string> arguments, const std::filesystem::path& output) : m_output(output)
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        m_input = fds[1];
    }
    ~SimulatorProcess()
    {
        if (m_input >= 0) ::close(m_input);
        if (m_pid <= 0) return;
        for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool Started() const { return m_pid > 0; }

    // One control line on the simulator's input.
    void Say(const std::string& line) const
    {
        const std::string text = line + "\n";
        if (m_input >= 0 && ::write(m_input, text.data(), text.size()) == ssize_t(text.size())) ++m_said;
    }
    // Says `line` and waits up to `limit` for the simulator's answer to it: true when it took
    // effect. Every line said gets one answer, in order, so this also waits for the lines before.
    bool Tell(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(30)) const
    {
        const std::size_t before = m_said;
        Say(line);
        const std::size_t mine = m_said;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0 && mine > before) {
            const std::vector<std::string> answers = Answers();
            if (answers.size() >= mine) return answers[mine - 1] == "DONE " + line;
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The answers to the control lines so far ("DONE line" or "ERROR line").
    std::vector<std::string> Answers() const
    {
        std::vector<std::string> answers;
        std::ifstream in(m_output);
        for (std::string text; std::getline(in, text) && !in.eof();)  // a line still being written waits
            if (text.starts_with("DONE ") || text.starts_with("ERROR ")) answers.push_back(text);
        return answers;
    }

private:
    std::filesystem::path m_output;
    pid_t m_pid { -1 };
    int m_input { -1 };
    mutable std::size_t m_said { 0 };
};

}  // namespace frametest
