// `vksim info` as its own program on 127.0.0.1 for the news tests: the news service at the
// address and with the token it writes to Cfg/NewsService.json under a scratch installation
// root, its request log as JSON lines, and its control lines ("news delay 12000", ...).
// Ended with its input and, failing that, killed.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"
#include "staged/SimulatorProcess.h"

namespace zrfunctest {

// Pumps the test thread's messages until `done` holds or `limit` passes.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        platform::headless::PumpUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class InfoSimulator {
public:
    // `folder` must exist; its "root" becomes the installation root.
    // `more` follows the other arguments ("--clock", "manual", ...).
    explicit InfoSimulator(const std::filesystem::path& folder, const std::vector<std::string>& more = {})
        : m_root(folder), m_log(folder / "requests.jsonl"), m_process(Arguments(folder, more), folder / "vksim.txt")
    {
    }

    // Waits for the service's settings file; false after a minute.
    bool Ready()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_process.Started() && std::chrono::steady_clock::now() < until) {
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
    bool Tell(const std::string& line) { return m_process.Tell(line); }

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

    // Cfg/F10Info.ini of the installation root, once written.
    std::filesystem::path F10SettingsFile() const { return m_root / "root" / "Cfg" / "F10Info.ini"; }
    std::filesystem::path InstallRoot() const { return m_root / "root"; }

private:
    static std::vector<std::string> Arguments(const std::filesystem::path& folder, const std::vector<std::string>& more)
    {
        std::vector<std::string> arguments { QUOTEFUNC_VKSIM, "info", "--port", "0", "--install-root", (folder / "root").string(),
                                             "--log-json", (folder / "requests.jsonl").string(), "--parent-pid",
                                             std::to_string(::getpid()) };
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root, m_log;
    std::wstring m_address, m_token;
    frametest::SimulatorProcess m_process;
};

}  // namespace zrfunctest
