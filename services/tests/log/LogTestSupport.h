// Small fixtures of the logging tests: a scratch folder, file reading, and loggers with a fake
// clock or a writer thread that waits for the test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "log/XLogger.h"
#include "platform/codec.h"
#include "sdk/json/value.h"

namespace logtest {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder()
    {
        static std::atomic<int> counter { 0 };
        m_path = fs::temp_directory_path()
                 / ("veko_log_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() { fs::remove_all(m_path); }

    const fs::path& Path() const { return m_path; }
    std::wstring Wide() const { return platform::Utf8ToWide(m_path.string()); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

inline std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lines of a GBK text file, without their CR LF.
inline std::vector<std::wstring> ReadLines(const fs::path& file)
{
    const std::wstring text = platform::GbkToWide(ReadBytes(file));
    std::vector<std::wstring> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Milliseconds since 1970 of a local date and time.
inline std::int64_t LocalMs(int year, int month, int day, int hour = 12, int minute = 0, int second = 0, int ms = 0)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000 + ms;
}

inline std::uint32_t TodayDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return static_cast<std::uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

inline Json::Value Config(const ScratchFolder& folder, const std::wstring& name = L"VekoApp")
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = 1000;
    configuration[L"Path"] = folder.Wide();
    configuration[L"Name"] = name;
    configuration[L"Level"] = 255;
    return configuration;
}

// A logger whose clock the test sets.
class ClockedLogger : public Veko::Log::XLogger {
public:
    explicit ClockedLogger(const Json::Value& configuration, std::int64_t now = LocalMs(2026, 12, 17))
        : XLogger(configuration), m_now(now)
    {
    }
    ~ClockedLogger() override { Close(); }

    std::atomic<std::int64_t> m_now;

protected:
    std::int64_t Now() const override { return m_now.load(); }
};

// A queued logger whose writer thread starts taking records only when the test lets it, or
// once Close has begun.
class HeldLogger : public Veko::Log::XLogger {
public:
    using XLogger::XLogger;
    ~HeldLogger() override { Close(); }

    Veko::Log::RecordQueue& QueueOf() { return Queue(); }
    std::atomic<bool> m_release { false };

protected:
    void WriterLoop() override
    {
        while (!m_release.load() && !Queue().IsClosed()) std::this_thread::yield();
        XLogger::WriterLoop();
    }
};

}  // namespace logtest
