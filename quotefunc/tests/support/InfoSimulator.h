// `vksim info` as its own program on 127.0.0.1 for the news tests: the news service at the
// address and with the token it writes to Cfg/NewsService.json under a scratch installation
// root, its request log as JSON lines, and its control lines ("news delay 12000", ...).
// Ended with its input and, failing that, killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

extern char** environ;

namespace zrfunctest {

class InfoSimulator {
public:
    // `folder` must exist and be empty: it becomes the installation root.
    explicit InfoSimulator(const std::filesystem::path& folder)
        : m_root(folder), m_log(folder / "requests.jsonl"), m_output(folder / "vksim.txt")
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args { QUOTEFUNC_VKSIM, "info", "--port", "0", "--install-root", (folder / "root").string(),
                                        "--log-json", m_log.string(), "--parent-pid", std::to_string(::getpid()) };
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        m_input = fds[1];
    }
    ~InfoSimulator()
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

    // Waits for the service's settings file; false after a minute.
    bool Ready()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
            const Json::Value settings = ParseJsonText(platform::Utf8ToWide(Read(SettingsFile())));
            if (settings.isObject() && settings[L"Token"].isString() && !settings[L"Token"].asString().empty()) {
                m_address = settings[L"Address"].asString();
                m_token = settings[L"Token"].asString();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::filesystem::path SettingsFile() const { return m_root / "root" / "Cfg" / "NewsService.json"; }
    const std::wstring& Address() const { return m_address; }
    const std::wstring& Token() const { return m_token; }
    // The address of one of the service's functions, as the news pages build it.
    std::wstring FunctionUrl(const std::wstring& function) const
    {
        return m_address + L"?func=" + function + L"&token=" + m_token;
    }

    // Says `line` and waits for its answer: true when it took effect.
    bool Tell(const std::string& line)
    {
        const std::string text = line + "\n";
        if (m_input < 0 || ::write(m_input, text.data(), text.size()) != ssize_t(text.size())) return false;
        ++m_said;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            std::vector<std::string> answers;
            std::ifstream in(m_output);
            for (std::string got; std::getline(in, got) && !in.eof();)
                if (got.starts_with("DONE ") || got.starts_with("ERROR ")) answers.push_back(got);
            if (answers.size() >= m_said) return answers[m_said - 1] == "DONE " + line;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The logged requests (entries with a method), oldest first.
    std::vector<Json::Value> Requests() const
    {
        std::vector<Json::Value> requests;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) {
            const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line));
            if (entry.isObject() && entry.isMember(L"method")) requests.push_back(entry);
        }
        return requests;
    }
    // Waits until `count` requests are logged.
    std::vector<Json::Value> WaitForRequests(std::size_t count) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::vector<Json::Value> requests = Requests();
            if (requests.size() >= count || std::chrono::steady_clock::now() > until) return requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The logged text of a request as the bytes that came: the log writes each byte that is
    // not printable ASCII as one \u00XX escape.
    static std::string LoggedBytes(const Json::Value& text)
    {
        std::string bytes;
        for (const wchar_t c : text.asString()) bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    // The header lines of a logged request as [name, value] pairs, in the order sent.
    static std::vector<std::pair<std::string, std::string>> Headers(const Json::Value& request)
    {
        std::vector<std::pair<std::string, std::string>> headers;
        for (const Json::Value& pair : request[L"headers"])
            headers.emplace_back(LoggedBytes(pair[0u]), LoggedBytes(pair[1u]));
        return headers;
    }

private:
    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root, m_log, m_output;
    std::wstring m_address, m_token;
    pid_t m_pid { -1 };
    int m_input { -1 };
    std::size_t m_said { 0 };
};

}  // namespace zrfunctest
