// `vksim quote` run as its own program on 127.0.0.1 for the staged tests, with its ports written
// to files; ended with its input and, failing that, killed.
#pragma once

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
#include "SimulatorProcess.h"
#include "sdk/core/Handle.h"

namespace frametest {

class QuoteSimulator {
public:
        // pumpMs: the real-time push period ("0": none); `extra`: more options (e.g. a manual clock).
    explicit QuoteSimulator(const std::filesystem::path& folder, const std::string& pumpMs = "0",
                            const std::vector<std::string>& extra = {})
        : m_port(folder / "quote.port"), m_push(folder / "push.port"), m_process(Arguments(folder, pumpMs, extra), folder / "vksim.txt")
    {
    }
    // The two ports once both files are written; 0 after the time-out.
    std::pair<int, int> Ports() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_process.Started() && std::chrono::steady_clock::now() < until) {
            const int port = Read(m_port), push = Read(m_push);
            if (port > 0 && push > 0) return { port, push };
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return { 0, 0 };
    }

    void Say(const std::string& line) const { m_process.Say(line); }
    bool Tell(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(30)) const
    {
        return m_process.Tell(line, limit);
    }
    std::vector<std::string> Answers() const { return m_process.Answers(); }

private:
    static std::vector<std::string> Arguments(const std::filesystem::path& folder, const std::string& pumpMs,
                                              const std::vector<std::string>& extra)
    {
        std::vector<std::string> args { FRAME_VKSIM, "quote", "--port", "0", "--push-port", "0", "--port-file",
                                        (folder / "quote.port").string(), "--push-port-file", (folder / "push.port").string(),
                                        "--account", "demo:demo", "--pump-ms", pumpMs, "--parent-pid",
                                        std::to_string(::getpid()) };
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    static int Read(const std::filesystem::path& file)
    {
        int port = 0;
        std::ifstream(file) >> port;
        return port;
    }

    std::filesystem::path m_port, m_push;
    SimulatorProcess m_process;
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
