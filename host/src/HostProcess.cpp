#include "HostProcess.h"

#include <cstdlib>
#include <fstream>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace Veko::Host {

namespace {

std::wstring g_programPath;

void Start(const std::wstring& program, const char* argument)
{
    const std::string path = platform::WideToUtf8(program);
    platform::SpawnProcess(path, { path, argument });
}

}  // namespace

const std::wstring& StartupProgramPath() { return g_programPath; }

void RememberStartupProgramPath() { g_programPath = platform::GetProgramPath(); }

bool IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("TracerPid:")) continue;
        return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

void StartUpdater() { Start(platform::GetProgramFolder() + L"/UpdRunner", "-AutoStartup"); }

void StartReloginCopy() { Start(g_programPath, "ReLogin"); }

void EndProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

}  // namespace Veko::Host
