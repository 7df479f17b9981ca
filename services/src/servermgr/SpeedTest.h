// The speed-test schedule in "Server.ini" and "SvcRoster.ini" (section "SpeedTest"), and the
// start of the outside speed-test program it names ("TesterPath").
//
// After a test day the next test day is due "DayDiff" + 1 days later, then runs each day with
// "DayPro" per cent chance; on a test day further tests follow after "TimeDiff" seconds, at
// most one check per "TimeDiffCheck" seconds, with "TimePro" per cent chance each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "clientini/ClientIniFiles.h"
#include "sdk/quote/VirDate.h"
#include "servermgr/ServerChoice.h"

namespace Veko::Platform {

struct SpeedTestHooks {
    // The local date and time.
    std::function<Utility::VirDate()> now;
    // The system's millisecond tick count.
    std::function<std::uint32_t()> ticks;
    // Starts the tester from its command line without waiting; false when it did not start.
    std::function<bool(const std::wstring& commandLine)> startTester;
};

// The clock, the tick count and StartTester.
SpeedTestHooks DefaultSpeedTestHooks();

// Decides whether the tester is due, writes the schedule and starts it: true when it started.
bool RunSpeedTestSchedule(ClientIniFiles& ini, ServerChoice& choice, const SpeedTestHooks& hooks);

// The command line split by the quoted splitter; the program, when a bare name or a relative
// path, lies in the program folder ("X.exe" is also found as "X"). Started without a shell;
// the process id, or -1 when the line is empty, has an open quote or names no program. The
// caller collects the child.
int SpawnTester(const std::wstring& commandLine);
// SpawnTester, with a thread of its own that collects the child.
bool StartTester(const std::wstring& commandLine);

}  // namespace Veko::Platform
