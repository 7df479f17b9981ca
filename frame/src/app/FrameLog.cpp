#include "frame/app/FrameLog.h"

#include <atomic>

#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

std::atomic<Veko::Interface::LoggerMgrI*> g_loggerMgr { nullptr };

Json::Value FrameLoggerSettings()
{
    Json::Value settings(Json::objectValue);
    settings[L"Id"] = FrameLoggerId;
    settings[L"Path"] = platform::GetProgramFolder();
    settings[L"Name"] = GetModuleFileTitle();
    settings[L"Sync"] = false;
    settings[L"Verify"] = false;
    settings[L"Encrypt"] = true;
    settings[L"Binary"] = true;
    settings[L"Local"] = true;
    settings[L"Level"] = 255;
    settings[L"LastN"] = 100;
    settings[L"MaxaSize"] = 100;
    settings[L"TotalSize"] = 10000;
    settings[L"Merge"] = true;
    return settings;
}

}  // namespace

void OpenFrameLogger()
{
    // Loaded by path, never by search; the load stays for the life of the process, as the
    // kept manager lives in the library.
    const std::wstring path = platform::JoinPath(platform::GetProgramFolder(), L"\\Components\\ZRSvc.dll");
    const HMODULE library = ::LoadLibraryW(path.c_str());
    const auto getLoggerMgr = library ? reinterpret_cast<GetLoggerMgrFn>(::GetProcAddress(library, "GetLoggerMgr"))
                                      : GetLoggerMgrFn();
    Veko::Interface::LoggerMgrI* manager = getLoggerMgr ? getLoggerMgr() : nullptr;
    g_loggerMgr = manager;
    if (manager) manager->CreateLogger(FrameLoggerSettings());
}

Veko::Interface::LoggerMgrI* GetFrameLoggerMgr() { return g_loggerMgr; }

void SetFrameLoggerMgr(Veko::Interface::LoggerMgrI* manager) { g_loggerMgr = manager; }

void WriteFrameLog(unsigned char level, const std::wstring& text)
{
    if (Veko::Interface::LoggerMgrI* manager = g_loggerMgr) manager->Write(FrameLoggerId, level, 12, L"行情框架组件", text, L"");
}
