#include "servermgr/SpeedTest.h"

#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "sdk/util/TextSplit.h"

namespace Veko::Platform {

using Utility::VirDate;

namespace {

constexpr wchar_t SpeedTestSection[] = L"SpeedTest";

// Only a text of exactly eight characters that makes a valid calendar date counts.
std::optional<VirDate> ScheduleDate(const std::wstring& text)
{
    if (text.size() != 8) return std::nullopt;
    const int value = _wtoi(text.c_str());
    const VirDate date(value / 10000, value % 10000 / 100, value % 100);
    if (!date.IsValid(true)) return std::nullopt;
    return date;
}

int PackedDate(const VirDate& date) { return date.Year * 10000 + date.Month * 100 + date.Day; }

// A chance of `percent` in 100; values outside 1 to 99 always pass.
bool ChancePasses(ServerChoice& choice, int percent)
{
    if (percent < 1 || percent > 99) return true;
    return choice.NextRandom() % 100 <= percent;
}

// Whether a further test runs on a day that already had one.
bool SameDayTestDue(ClientIniFiles& ini, ServerChoice& choice, const SpeedTestHooks& hooks, const VirDate& now)
{
    const std::wstring lastTime = ini.GetString(ClientIniFile::Server, SpeedTestSection, L"LastTime", L"-1");
    if (lastTime.size() != 6) return true;
    const int hours = _wtoi(lastTime.substr(0, 2).c_str());
    const int minutes = _wtoi(lastTime.substr(2, 2).c_str());
    const long long elapsed = ((now.Hour - hours) * 60LL + now.Minute - minutes) * 60;
    const int timeDiff = ini.GetInt(ClientIniFile::SvcRoster, SpeedTestSection, L"TimeDiff", 3600);
    if (timeDiff >= elapsed || timeDiff <= 0) return false;

    const std::uint32_t tick = hooks.ticks();
    const long long sinceCheck = static_cast<std::uint32_t>(tick - choice.LastSpeedTestCheck.load());
    const int checkSeconds = ini.GetInt(ClientIniFile::SvcRoster, SpeedTestSection, L"TimeDiffCheck", 1000);
    if (sinceCheck <= checkSeconds * 1000LL) return false;
    choice.LastSpeedTestCheck = tick;
    return ChancePasses(choice, ini.GetInt(ClientIniFile::SvcRoster, SpeedTestSection, L"TimePro", 50));
}

bool IsExecutable(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string ResolveProgram(const std::wstring& name)
{
    const std::wstring path = name.front() == L'/' ? name : platform::JoinPath(platform::GetProgramFolder(), name);
    const std::string narrow = platform::WideToUtf8(path);
    if (IsExecutable(narrow)) return narrow;
    constexpr std::size_t extension = 4;
    if (narrow.size() > extension && _stricmp(narrow.c_str() + narrow.size() - extension, ".exe") == 0) {
        const std::string bare = narrow.substr(0, narrow.size() - extension);
        if (IsExecutable(bare)) return bare;
    }
    return {};
}

VirDate LocalNow()
{
    const time_t seconds = ::time(nullptr);
    tm local {};
    localtime_r(&seconds, &local);
    return VirDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

SpeedTestHooks DefaultSpeedTestHooks()
{
    return { &LocalNow, [] { return static_cast<std::uint32_t>(GetTickCount()); }, &StartTester };
}

bool RunSpeedTestSchedule(ClientIniFiles& ini, ServerChoice& choice, const SpeedTestHooks& hooks)
{
    const VirDate now = hooks.now();
    const VirDate today(now.Year, now.Month, now.Day);
    const auto lastDate = ScheduleDate(ini.GetString(ClientIniFile::Server, SpeedTestSection, L"LastDate", L"0"));
    const auto dateExp = ScheduleDate(ini.GetString(ClientIniFile::Server, SpeedTestSection, L"DateExp", L"0"));
    const bool testedToday = lastDate && *lastDate == today;

    if (lastDate && !testedToday && dateExp) {
        if (*dateExp > today) return false;
        if (!ChancePasses(choice, ini.GetInt(ClientIniFile::SvcRoster, SpeedTestSection, L"DayPro", 50))) {
            VirDate tomorrow = today;
            tomorrow.NextDay();
            ini.SetInt(SpeedTestSection, L"DateExp", PackedDate(tomorrow));
            return false;
        }
    }

    ini.SetInt(SpeedTestSection, L"LastDate", PackedDate(today));
    VirDate due = today;
    const int dayDiff = ini.GetInt(ClientIniFile::SvcRoster, SpeedTestSection, L"DayDiff", 10);
    for (int day = 0; day <= dayDiff; ++day) due.NextDay();
    ini.SetInt(SpeedTestSection, L"DateExp", PackedDate(due));

    if (testedToday && !SameDayTestDue(ini, choice, hooks, now)) return false;

    ini.SetString(SpeedTestSection, L"LastTime", platform::FormatW(L"%02d%02d%02d", now.Hour, now.Minute, 0));
    return hooks.startTester(ini.GetString(ClientIniFile::Server, SpeedTestSection, L"TesterPath", L"LinkProbe.exe"));
}

int SpawnTester(const std::wstring& commandLine)
{
    std::vector<std::wstring> words;
    if (!SplitQuoted(commandLine, L" \t", words) || words.empty()) return -1;
    const std::string program = ResolveProgram(words.front());
    if (program.empty()) return -1;
    std::vector<std::string> argv { program };
    for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(platform::WideToUtf8(words[i]));
    return platform::SpawnProcess(program, argv);
}

bool StartTester(const std::wstring& commandLine)
{
    const int pid = SpawnTester(commandLine);
    if (pid < 0) return false;
    std::thread([pid] {
        int exitCode = 0;
        platform::WaitProcess(pid, INFINITE, exitCode);
    }).detach();
    return true;
}

}  // namespace Veko::Platform
