/*
 * Sends log lines to one process-wide logger manager held in an atomic pointer. BindLogger or
 * SetLoggerManager sets the pointer, and LogLine drops its text while it is null, so logging
 * before the binding does no harm.
 */
#include "component/LoginLog.h"

#include <atomic>

#include "platform/paths.h"
#include "sdk/component/LoggerBinding.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/json/value.h"

namespace Veko::Login {

namespace {

std::atomic<Interface::LoggerMgrI*> g_loggerManager { nullptr };

Json::Value SystemLogConfiguration()
{
    Json::Value configuration = Logging::LocalLogConfiguration(SystemLogId, platform::GetProgramFolder());
    configuration[L"LastN"] = 100;
    return configuration;
}

}  // namespace

void BindLogger()
{
    Interface::LoggerMgrI* manager = Logging::LoadLoggerMgr();
    if (!manager) return;
    g_loggerManager = manager;
    manager->CreateLogger(SystemLogConfiguration());
}

void SetLoggerManager(Interface::LoggerMgrI* manager) { g_loggerManager = manager; }

Interface::LoggerMgrI* LoggerManager() { return g_loggerManager; }

void LogLine(unsigned char level, int tag, const std::wstring& module, const std::wstring& text)
{
    // The pointer is read once into a local, so the null test and the call use the same manager
    // even if another thread replaces it.
    if (Interface::LoggerMgrI* manager = g_loggerManager) manager->Write(SystemLogId, level, tag, module, text, L"");
}

void LogLoginLine(const std::wstring& text, unsigned char level) { LogLine(level, LoginTag, LoginModule, text); }

}  // namespace Veko::Login
