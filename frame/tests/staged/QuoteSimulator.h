// `vksim quote` run as its own program on 127.0.0.1 for the staged tests, with its ports written
// to files; ended with its input and, failing that, killed.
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
#include <utility>
#include <vector>

#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/core/Handle.h"

extern char** environ;

namespace frametest {

class QuoteSimulator {
public:
        // pumpMs: the real-time push period ("0": none); `extra`: more options (e.g. a manual clock).
    explicit QuoteSimulator(const std::filesystem::path& folder, const std::string& pumpMs = "0",
                            const std::vector<std::string>& extra = {})
        : m_port(folder / "quote.port"), m_push(folder / "push.port"), m_output(folder / "vksim.txt")
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args { FRAME_VKSIM, "quote", "--port", "0", "--push-port", "0", "--port-file",
                                        m_port.string(), "--push-port-file", m_push.string(), "--account", "demo:demo",
                                        "--pump-ms", pumpMs, "--parent-pid", std::to_string(::getpid()) };
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        m_input = fds[1];
    }
    ~QuoteSimulator()
    {
        if (m_input >= 0) ::close(m_input);
        if (m_pid <= 0) return;
        for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The two ports once both files are written; 0 after the time-out.
    std::pair<int, int> Ports() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
            const int port = Read(m_port), push = Read(m_push);
            if (port > 0 && push > 0) return { port, push };
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return { 0, 0 };
    }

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
    static int Read(const std::filesystem::path& file)
    {
        int port = 0;
        std::ifstream(file) >> port;
        return port;
    }

    std::filesystem::path m_port, m_push, m_output;
    pid_t m_pid { -1 };
    int m_input { -1 };
    mutable std::size_t m_said { 0 };
};

// A default quote session logged in to the simulator as demo; empty when it did not reach
// status 5 within 20 seconds.
inline Veko::Utility::Handle<Veko::Interface::SessionI> LogInDemoSession(Veko::Interface::SessionMgrI& sessions,
                                                                         std::pair<int, int> ports)
{
    Json::Value parameters(Json::objectValue);
    parameters[L"SessionType"] = L"QuoteSession";
    parameters[L"Default"] = true;
    auto session = sessions.CreateSession(parameters);
    if (!session) return session;
    Json::Value settings(Json::objectValue);
    settings[L"Address"] = L"127.0.0.1";
    settings[L"Port"] = ports.first;
    settings[L"PushPort"] = ports.second;
    settings[L"Username"] = L"demo";
    settings[L"Password"] = L"demo";
    session->Login(settings);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (session->GetStatus() != 5 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return session;
}

}  // namespace frametest
