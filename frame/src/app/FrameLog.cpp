/*
 * Holds the logger manager pointer that the frame's log lines go through; until OpenFrameLogger or
 * SetFrameLoggerMgr supplies one, WriteFrameLog drops its text.
 */
#include "frame/app/FrameLog.h"

#include <atomic>

#include "platform/paths.h"
#include "sdk/component/LoggerBinding.h"
#include "sdk/component/LoggerMgrI.h"

namespace {

std::atomic<Veko::Interface::LoggerMgrI*> g_loggerMgr { nullptr };

Json::Value FrameLoggerSettings()
{
    Json::Value settings = Veko::Logging::LocalLogConfiguration(FrameLoggerId, platform::GetProgramFolder());
    settings[L"LastN"] = 100;
    return settings;
}

}  // namespace

void OpenFrameLogger()
{
    Veko::Interface::LoggerMgrI* manager = Veko::Logging::LoadLoggerMgr();
    g_loggerMgr = manager;
    if (manager) manager->CreateLogger(FrameLoggerSettings());
}

Veko::Interface::LoggerMgrI* GetFrameLoggerMgr() { return g_loggerMgr; }

void SetFrameLoggerMgr(Veko::Interface::LoggerMgrI* manager) { g_loggerMgr = manager; }

void WriteFrameLog(unsigned char level, const std::wstring& text)
{
    // The pointer is loaded once, so the null test and the call use the same manager even if
    // another thread swaps it in between.
    if (Veko::Interface::LoggerMgrI* manager = g_loggerMgr) manager->Write(FrameLoggerId, level, 12, L"行情框架组件", text, L"");
}
