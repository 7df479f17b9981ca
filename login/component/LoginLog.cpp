#include "component/LoginLog.h"

#include <atomic>

#include "platform/module.h"
#include "platform/paths.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/json/value.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Login {

namespace {

std::atomic<Interface::LoggerMgrI*> g_loggerManager { nullptr };

Json::Value SystemLogConfiguration()
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = SystemLogId;
    configuration[L"Path"] = platform::GetProgramFolder();
    configuration[L"Name"] = GetModuleFileTitle();
    configuration[L"Sync"] = false;
    configuration[L"Verify"] = false;
    configuration[L"Encrypt"] = true;
    configuration[L"Binary"] = true;
    configuration[L"Local"] = true;
    configuration[L"Level"] = 255;
    configuration[L"LastN"] = 100;
    configuration[L"MaxaSize"] = 100;
    configuration[L"TotalSize"] = 10000;
    configuration[L"Merge"] = true;
    return configuration;
}

}  // namespace

void BindLogger()
{
    const std::wstring library = platform::JoinPath(platform::GetProgramFolder(), L"\\Components\\ZRSvc.dll");
    HMODULE module = LoadLibraryW(library.c_str());
    if (!module) return;
    const auto get = reinterpret_cast<GetLoggerMgrFn>(GetProcAddress(module, "GetLoggerMgr"));
    Interface::LoggerMgrI* manager = get ? get() : nullptr;
    if (!manager) return;
    g_loggerManager = manager;
    manager->CreateLogger(SystemLogConfiguration());
}

void SetLoggerManager(Interface::LoggerMgrI* manager) { g_loggerManager = manager; }

Interface::LoggerMgrI* LoggerManager() { return g_loggerManager; }

void LogLine(unsigned char level, int tag, const std::wstring& module, const std::wstring& text)
{
    if (Interface::LoggerMgrI* manager = g_loggerManager) manager->Write(SystemLogId, level, tag, module, text, L"");
}

void LogLoginLine(const std::wstring& text, unsigned char level) { LogLine(level, LoginTag, LoginModule, text); }

}  // namespace Veko::Login
